// Program entry: start-up, the main loop and shutdown.
#include <allegro.h>
int main() { return 0; }
END_OF_MAIN()
