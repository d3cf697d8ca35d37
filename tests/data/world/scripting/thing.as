// Drives a native Thing through its methods.
void init(Thing @ thing) {
  thing.poke();
  Thing @ other = thing;
  if (other.ready())
    other.move(1.5, 2.0, -3.0);
}

void process(Thing @ thing) {
  int zero = 0;
  thing.poke();
  int x = 1 / zero;
  thing.poke();
}

void keep(Thing @ thing) {
  @kept = thing;
}

void forget(Thing @ thing) {
  @kept = null;
}

Thing @ kept;

void plain() {
}
