// The library's one application object. It overrides nothing, so its name is all
// there is to it.
extern "C" const char g_szHivlerAppName[] = "HIVLER.DLL";
