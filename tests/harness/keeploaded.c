/* Preloaded into sanitizer runs only: keeps shared libraries loaded until the
 * process ends. Mesa unloads its driver when the context goes; LeakSanitizer
 * then cannot name the driver's still-live allocations and reports them as
 * leaks of an unknown module. With dlclose kept from unloading, the driver's
 * frames stay resolvable and its allocations stay reachable. */
int dlclose(void* handle)
{
	(void)handle;
	return 0;
}
