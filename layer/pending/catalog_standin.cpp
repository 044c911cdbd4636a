// The catalog database functions the language choice asks, used only while
// the catalog part of the core is not in the build.

extern "C" {
// No catalog database in this build.
int bxrCatInfoIsExist(void) { return 0; }
int bxrGetCodePageByDataBaseLangID(void) { return 932; }
}
