// The element store that a drawing program fills.
#pragma once

// These forward declarations leave each type incomplete here, so a caller that passes EleAttr or
// an element record by value to the adders below needs the full definitions.
struct DrawData;
struct EleAttr;
struct EleData;
struct arcEle;
struct circleEle;
struct ellarcEle;
struct ellcirEle;
struct lineEle;
struct pointEle;

extern "C" {

// ---- Element store ------------------------------------------------------------------
EleData* bxrEleDataIni(EleData* store);
void bxrEleDataFree(EleData* store);
// Unlike the other functions in this block, this one takes the store before the index.
int bxrCheckpEleData(EleData* store, int index);
// Each adder takes the program row, a type code, the attributes and the element record by value,
// with the store last.
int bxraddline(int prgRow, int type, EleAttr attr, lineEle ele, EleData* store);
int bxraddpoint(int prgRow, int type, EleAttr attr, pointEle ele, EleData* store);
int bxraddcircle(int prgRow, int type, EleAttr attr, circleEle ele, EleData* store);
int bxraddarc(int prgRow, int type, EleAttr attr, arcEle ele, EleData* store);
int bxraddellcir(int prgRow, int type, EleAttr attr, ellcirEle ele, EleData* store);
int bxraddellarc(int prgRow, int type, EleAttr attr, ellarcEle ele, EleData* store);
// The order of the out parameters is the maximum corner (x, then y) and then the minimum corner,
// so swapping the pairs gives reversed limits.
int bxrGetCurrentDrawLimit(double* maxX, double* maxY, double* minX, double* minY,
                           EleData* store);
int bxrgeteledata_count(EleData* store);
int bxrgeteledata_type(int index, EleData* store);
int bxrgetEledata_PrgIndex(int index, EleData* store);
int bxrgeteledata_status(int index, EleData* store);
int bxrseteledata_status(int index, int value, EleData* store);
// This getter is the only one here that takes a DrawData pointer instead of an EleData store.
int bxrgeteledata_commattrcode(int index, DrawData* dd);
int bxrgeteledata_color(int index, EleData* store);
int bxrgeteledata_linetype(int index, EleData* store);
int bxrGeteledata_NextShowIndex(int index, EleData* store);
// Like bxrseteledata_status, this setter takes the element index first and the new value second.
int bxrSeteledata_NextShowIndex(int index, int value, EleData* store);
int bxrGeteledata_StartShowIndex(EleData* store);
int bxrSeteledata_StartShowIndex(int value, EleData* store);
int bxrgetlineEle(int index, lineEle* out, EleData* store);
int bxrgetpointEle(int index, pointEle* out, EleData* store);
int bxrgetcircleEle(int index, circleEle* out, EleData* store);
// Also the ellipse getter: both copy five doubles.
int bxrgetarcEle(int index, arcEle* out, EleData* store);
int bxrgetellcirEle(int index, ellcirEle* out, EleData* store);
int bxrgetellarcEle(int index, ellarcEle* out, EleData* store);
// origin: a placement record or its first two doubles.
int bxrSetEledata_Org(double x, double y, double* origin);
int bxrGetEledata_Org(double* x, double* y, const double* origin);

}  // extern "C"
