// The program's entry point; the start-up sequence is filled in as the
// engine grows.
int main() { return 0; }
