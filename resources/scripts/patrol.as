// The demo level's guard: walks from the lower room up the steps into the upper room, round the
// column and back down, one waypoint after another, for ever. Each goal is the height of the
// guard's centre standing on that floor (the floor plus half the standing height, 0.9).
//
// A yoke script defines void init(ScriptYoke @), called once before the first frame, and
// void process(ScriptYoke @), called every frame; its globals keep their values between calls and
// belong to its object alone (each object builds the script into a module of its own). The
// ScriptYoke methods: goto_position(x, y, z) starts a walk (replacing any other), subyoke_active()
// is true while it goes on, subyoke_exists() stays true once it has ended until clear_subyoke().
// A goal must lie within 0.001 of the plane of a nav polygon of the walker's map, that is at the
// height of the walker's centre standing there, not on the floor itself: any other goal makes the
// walk give up at once. The walk also gives up when no route of nav links leads to the goal.

int waypoint = 0;

void head_for_waypoint(ScriptYoke @yoke)
{
  if (waypoint == 0)
    yoke.goto_position(4.5, 12.0, 0.9);
  else if (waypoint == 1)
    yoke.goto_position(22.0, 8.0, 1.9);
  else if (waypoint == 2)
    yoke.goto_position(28.0, 3.0, 1.9);
  else
    yoke.goto_position(10.0, 3.0, 0.9);
}

void init(ScriptYoke @yoke)
{
  head_for_waypoint(yoke);
}

void process(ScriptYoke @yoke)
{
  // Arrived (or gave up): on to the next waypoint.
  if (!yoke.subyoke_active())
  {
    waypoint = (waypoint + 1) % 4;
    head_for_waypoint(yoke);
  }
}
