// Texts of the spreadsheet parts report as it writes and shows them: code
// page 932 bytes, the readable text in the comment above each.
#pragma once

namespace krtool {

// Excelが起動出来ませんでした
constexpr char kSheetStartFailed[] = "Excel\x82\xaa\x8bN\x93\xae\x8fo\x97\x88\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd";
// 0.総部品数集計
constexpr char kOverallTitle[] = "0.\x91\x8d\x95\x94\x95i\x90\x94\x8fW\x8cv";
// 総部品点数
constexpr char kSummarySheetName[] = "\x91\x8d\x95\x94\x95i\x93_\x90\x94";
//  部品リスト
constexpr char kPartsListTitle[] = " \x95\x94\x95i\x83\x8a\x83X\x83g";
// &P/&Nページ
constexpr char kPageNumbers[] = "&P/&N\x83y\x81[\x83W";
// 名  称
constexpr char kClassListCaption[] = "\x96\xbc  \x8f\xcc";
// 部品名前がないです
constexpr char kNoTitle[] = "\x95\x94\x95i\x96\xbc\x91O\x82\xaa\x82\xc8\x82\xa2\x82\xc5\x82\xb7";
// 品
constexpr char kHeadHin[] = "\x95i";
// 名
constexpr char kHeadMei[] = "\x96\xbc";
// 部  品  名
constexpr char kHeadPartsName[] = "\x95\x94  \x95i  \x96\xbc";
// 型      式
constexpr char kHeadModel[] = "\x8c^      \x8e\xae";
// 点
constexpr char kHeadTen[] = "\x93_";
// 数
constexpr char kHeadSuu[] = "\x90\x94";
// 合計
constexpr char kSubtotal[] = "\x8d\x87\x8cv";
// ﾌｧｲﾙ名
constexpr char kHeadFile[] = "\xcc\xa7\xb2\xd9\x96\xbc";
// 編集日付
constexpr char kHeadDate[] = "\x95\xd2\x8fW\x93\xfa\x95t";
// 合 計
constexpr char kTableTotal[] = "\x8d\x87 \x8cv";
// %d年%d月%d日現在
constexpr char kTodayFormat[] = "%d\x94N%d\x8c\x8e%d\x93\xfa\x8c\xbb\x8d\xdd";
// 合計部品点数約%d点
constexpr char kGrandTotal[] = "\x8d\x87\x8cv\x95\x94\x95i\x93_\x90\x94\x96\xf1%d\x93_";
// 合計部品点数約%d万点
constexpr char kGrandTotalMan[] = "\x8d\x87\x8cv\x95\x94\x95i\x93_\x90\x94\x96\xf1%d\x96\x9c\x93_";
// 正 側 上 断 図5 図6 図7 図8: the view heads of the detail sheets.
constexpr const char* kViewHeads[8] = {"\x90\xb3", "\x91\xa4", "\x8f\xe3", "\x92\x66",
                                       "\x90}5", "\x90}6", "\x90}7", "\x90}8"};
// 正面図 側面図 上面図 断面図 5面図 6面図 7面図 8面図: the view heads of the
// summary tables.
constexpr const char* kViewNames[8] = {"\x90\xb3\x96\xca\x90}", "\x91\xa4\x96\xca\x90}",
                                       "\x8f\xe3\x96\xca\x90}", "\x92\x66\x96\xca\x90}",
                                       "5\x96\xca\x90}", "6\x96\xca\x90}", "7\x96\xca\x90}",
                                       "8\x96\xca\x90}"};

}  // namespace krtool
