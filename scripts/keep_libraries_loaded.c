/* Preloaded into the sanitizer test run: makes dlclose() keep every library mapped. */
/*
 * Mesa's GLX unloads its rendering driver (swrast_dri.so) when SDL closes the X display at exit. The
 * driver's own process-wide allocations then lie in a module that is gone, so LeakSanitizer reports them
 * as leaks with nameless stack frames that no suppression can match. Keeping the driver mapped keeps
 * them reachable from its globals, where they belong, and leaves every other leak report as it was.
 */
int dlclose(void *handle) {
  (void)handle;
  return 0;
}
