// A library that offers only the first entry point: loading it must leave the runtime "not loaded".
extern "C" __attribute__((visibility("default"))) bool NDIlib_initialize(void)
{
    return true;
}
