// Nothing to run: the build links a layer and what it depends on.
int main() { return 0; }
