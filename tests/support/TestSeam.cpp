// Preloaded into the program by the end-to-end tests (LD_PRELOAD): the program then runs
// headless, so that no run waits for a click.
extern "C" __attribute__((visibility("default"))) int QevTestSeamHeadless() { return 1; }
