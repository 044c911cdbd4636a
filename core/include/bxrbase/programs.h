// The drawing program model and reader; command evaluation, queries and edits.
#pragma once

#include <cstdint>

struct Conditions;
struct DrawData;
struct EleAttr;
struct PrgCmd;
struct arcEle;
struct bxrRectData;
struct bxrcurrentdata;
struct bxrlist;
struct BxrPrgElementRecord;
struct bxrprg;
struct circleEle;
struct ellarcEle;
struct ellcirEle;
struct lineEle;
struct pointEle;
struct textEle;

extern "C" {

// ---- Program model and reader ------------------------------------------------
bxrprg* bxrprg_ini(bxrprg* prg);
void bxrprg_free(bxrprg* prg);
int bxrPrgCmdFree(int index, bxrprg* prg);
int bxrCheckpPrg(bxrprg* prg, int row);
bxrprg* bxrprgread(bxrprg* prg, const char* path, const char* start, const char* end);
int bxrPrg_varSet(bxrprg* prg, const char* line);
int bxrPrg_LineSet(bxrprg* prg, const char* line);
int bxrPrg_PointSet(bxrprg* prg, const char* line);
int bxrPrg_circleSet(bxrprg* prg, const char* line);
int bxrPrg_arcSet(bxrprg* prg, const char* line);
int bxrPrg_textSet(bxrprg* prg, const char* line);
int bxrPrg_rectSet(bxrprg* prg, const char* line);
int bxrPrg_copySet(bxrprg* prg, const char* line);
int bxrPrg_setcmdSet(bxrprg* prg, const char* line);
int bxrPrg_conditionSet(bxrprg* prg, const char* line);
int bxrPrg_ellipseSet(bxrprg* prg, const char* line);
int bxrPrg_ellArcSet(bxrprg* prg, const char* line);
int bxrPrg_loopSet(bxrprg* prg, const char* line);
int bxrPrg_MsgCmdSet(bxrprg* prg, const char* line);
int bxrPrg_ShowVarCmdSet(bxrprg* prg, const char* line);
int bxrPrg_ExCmdSet(bxrprg* prg, const char* line);
// Appends n commands of element types (line, point, circle, arc, ellipse,
// elliptic arc), line i of type types[i], each as the setter of its type
// makes it; the command array grows once for all of them. 1, or 0 for a
// null program, another type (nothing appended), more commands than a
// program holds, or an exhausted heap (the commands made so far stay).
int bxrPrgAppendElementLines(bxrprg* prg, int n, const char* const* lines,
                             const uint8_t* types);
// Appends n commands given as numbers to the draw data's program and adds
// the element of each to its elements, as running the program adds them
// (each command's element range set, the scratch registers left as the run
// leaves them), without printing and reading back the numbers line by
// line. For a loaded program whose elements are those its run made so far
// (as a new program's none). 1, or 0 for a null or incomplete draw data, a
// program not loaded, n below 0, null records, a type other than line,
// point, circle, arc, ellipse and elliptic arc, a number that is not finite
// or more commands than a program holds (nothing appended), or an exhausted
// heap (the commands and elements made so far stay).
int bxrPrgAppendElementRecords(DrawData* dd, int n, const BxrPrgElementRecord* records);
int bxr_Conditions_ini(Conditions* cond);
int bxr_Conditions_free(Conditions* cond);
// -1 when the condition text holds for the current data, 0 otherwise (also
// for a null text or record). No side effects.
int bxrConditionCmd(bxrcurrentdata* current, const char* text);

// ---- Command evaluation ------------------------------------------------------------
// Each evaluator clears out (0 for a null out), then returns 0 for a null
// draw data, an index that is not valid in a loaded program or a null attr;
// fills attr from the command's colour and line-type texts; returns 0 when
// the command has no operand block, else evaluates the operands against the
// draw data's current data (setting the scratch registers) and returns the
// command's goto value.
int bxrGetLineDataByPrg(DrawData* dd, int index, lineEle* out, EleAttr* attr);
int bxrGetDotDataByPrg(DrawData* dd, int index, pointEle* out, EleAttr* attr);
int bxrGetCircleDataByPrg(DrawData* dd, int index, circleEle* out, EleAttr* attr);
int bxrGetArcDataByPrg(DrawData* dd, int index, arcEle* out, EleAttr* attr);
int bxrGetTextDataByPrg(DrawData* dd, int index, textEle* out, EleAttr* attr);
int bxrGetRectDataByPrg(DrawData* dd, int index, bxrRectData* out, EleAttr* attr);
int bxrGetEllipseDataByPrg(DrawData* dd, int index, ellcirEle* out, EleAttr* attr);
int bxrGetEllArcDataByPrg(DrawData* dd, int index, ellarcEle* out, EleAttr* attr);
int bxrGetVarDataByPrg(void);

// ---- Command queries ----------------------------------------------------------------
int bxrgetPrgData_GoToAddress(int index, DrawData* dd);
int bxrgetPrgData_EleIndex(int index, bxrprg* prg);
int bxrgetPrgData_EleCount(int index, bxrprg* prg);
bxrlist* bxrgetPrgData_pExCmdPrgIndexList(DrawData* dd);
// The copy shares the command's texts and block (owned by the program).
PrgCmd* bxrGetPrgCmdData(DrawData* dd, int index, PrgCmd* out);

// ---- Command edits ---------------------------------------------------------------------
int bxrEditPrgLine(DrawData* dd, int index, const char* x1, const char* y1, const char* x2,
                   const char* y2);
int bxrEditPrgPoint(DrawData* dd, int index, const char* x, const char* y);
int bxrEditPrgCircle(DrawData* dd, int index, const char* cx, const char* cy, const char* r);
int bxrEditPrgArc(DrawData* dd, int index, const char* cx, const char* cy, const char* r,
                  const char* start, const char* end);
// Arguments in the order of line fields 7, 8, 9, 10, 3, 5, 11.
int bxrEditPrgText(DrawData* dd, int index, const char* x, const char* y, const char* valueB,
                   const char* valueA, const char* valueD, const char* valueC, const char* text);
int bxrEditPrgEllipse(DrawData* dd, int index, const char* cx, const char* cy, const char* rx,
                      const char* ry, const char* angle);
int bxrEditPrgEllArc(DrawData* dd, int index, const char* cx, const char* cy, const char* rx,
                     const char* ry, const char* angle, const char* start, const char* end);
int bxrEditPrgVar(DrawData* dd, int index);
int bxrEditPrgCondition(DrawData* dd, int index);
int bxrEditPrgCopy(DrawData* dd, int index);
int bxrEditPrgRect(DrawData* dd, int index);
int bxrEditPrgLoop(DrawData* dd, int index);
int bxrEditPrgSetcmd(DrawData* dd, int index);
int bxrEditPrgCmd(DrawData* dd, int index);
int bxrEditPrgAttrColor(DrawData* dd, int index, int colour);
int bxrEditPrgAttrLType(DrawData* dd, int index, int lineType);

}  // extern "C"
