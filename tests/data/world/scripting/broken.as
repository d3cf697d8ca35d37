int width = 800;

void init(int x) {
  undefined_call(x);
}
