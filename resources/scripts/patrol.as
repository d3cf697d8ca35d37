// The demo level's guard: walks from the lower room up the steps into the upper room, round the
// column and back down, one waypoint after another, for ever. Each goal is the height of the
// guard's centre standing on that floor (the floor plus half the standing height, 0.9).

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
