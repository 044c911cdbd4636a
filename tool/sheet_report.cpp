/*
 * Builds the spreadsheet parts report as a ModeStep fed by a catalog walk: Start opens the
 * application, the overall workbook and its list of classes; Record is called once per record with
 * its depth; End completes the last class, saves every workbook and lets the application go. A
 * depth-0 record opens a class workbook with a summary sheet, a depth-1 record opens a detail
 * sheet in it, and depths 2 to 4 write detail rows with per-view counts. Subtotal rows reach
 * upward through the SumLists kept per depth in levels_, and sheet totals reach the class summary
 * through cross-sheet formulas. When a class ends, the shown values of its summary are copied into
 * the overall workbook.
 */
#include "sheet_report.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bxrbase/enum_records.h"
#include "sheet_app.h"
#include "sheet_parts.h"
#include "sheet_texts.h"
#include "tool_texts.h"

namespace krtool {

namespace {

// Bounds both the accepted depth and the size of levels_.
constexpr int kLevels = 256;
constexpr int kDrawnDepths = 5;     // depths 0 to 4 are drawn
// Counted in page_rows_ over detail and subtotal rows only; head rows are not counted.
constexpr int kPageRows = 37;       // rows of a detail page
constexpr int kSummaryPageRows = 54;
constexpr int kHeadFill = 15;       // colour index of the head rows

struct DetailColumn {
  char column;
  double width;
  int align;
};
constexpr DetailColumn kDetailColumns[] = {
    {'A', 2.5, kAlignCentre}, {'B', 20, kAlignLeft}, {'C', 32, kAlignLeft},
    {'D', 5, kAlignRight},    {'E', 5, kAlignRight}, {'F', 5, kAlignRight},
    {'G', 5, kAlignRight},    {'H', 4, kAlignRight}, {'I', 4, kAlignRight},
    {'J', 4, kAlignRight},    {'K', 4, kAlignRight}, {'L', 7, kAlignRight},
    {'M', 10, kAlignRight},   {'N', 18, kAlignRight}, {'O', 18, kAlignRight}};

std::string Cell(char column, int row) { return Format("%c%d", column, row); }
std::string Span(char from, int row1, char to, int row2) {
  return Format("%c%d:%c%d", from, row1, to, row2);
}

// One walk depth: the records seen there since their parent, the last one,
// its row, and the references its children's group sums.
struct Level {
  // The 1-based position of the current record among its siblings; it gives the "n." of labels and
  // the entry row in the summary tables.
  int count = 0;
  CatInfo info = {};
  int row = 0;
  // Index c stands for column 'D' + c, so index 8 is the row-total column L.
  SumList lists[9];  // columns D to L
  void ClearLists() {
    for (SumList& l : lists) l.Clear();
  }
};

// Where the next summary table of a sheet goes.
struct SummaryPlace {
  // Starts at 2 because row 1 of a class summary holds the grand total in A1 and the date in J1.
  int next_row = 2;
  int page_start = 1;
  int last_block = 0;
};

struct SummaryTable {
  int head = 0;     // row of the caption
  int entries = 0;
  int total = 0;    // row of "合 計"
};

struct Book {
  int id = -1;
  std::string title;
};

class SheetReport : public ModeStep {
 public:
  bool Start(RunContext& run) override {
    *this = SheetReport();
    app_ = run.env().StartSheets();
    if (!app_) {
      run.env().ShowMessage(kSheetStartFailed);
      return false;
    }
    try {
      overall_ = AddBook(kOverallTitle);
      overall_sheet_ = app_->FirstSheet(overall_);
      SetupSummarySheet(overall_sheet_, kPartsListTitle);
      const RunOptions& o = run.options();
      // The list of classes is sized by the number of depth-0 records up front, so each class can
      // later fill its row by position.
      class_list_ = AddTable(overall_sheet_, &overall_place_, kClassListCaption,
                             bxrCatInfo_GetSiblingCountByCatID(0, o.include_unpublished,
                                                               o.access_right),
                             true);
    } catch (const StepError& e) {
      run.AddError(Format("%d=%s,err=%s", 0, kOverallTitle,
                          e.text.empty() ? kUnknownError : e.text.c_str()));
      // Abort quits the application, and Record and End then do nothing because app_ is empty.
      Abort(run);
      return false;
    }
    return true;
  }

  int Record(RunContext& run, CatInfo& record, int depth) override {
    // Each path returns 1; records out of range, or arriving after a failed start, are skipped.
    if (depth < 0 || depth >= kLevels || !app_) return 1;
    const std::string title = CatTitle(record);
    // Records deeper than depth 4 are logged and dropped; untitled records are logged but still
    // drawn.
    if (depth >= kDrawnDepths || title.empty()) {
      run.AddError(Format("%d.%d=%s", record.ID, depth, title.empty() ? kNoTitle : title.c_str()));
      if (depth >= kDrawnDepths) return 1;
    }
    // Resetting the level below makes the children of this record count from 1 and leaves their
    // row at 0, which the first-child test in DetailRow relies on.
    if (depth + 1 < kLevels) levels_[depth + 1] = Level();
    Level& level = levels_[depth];
    ++level.count;
    // The count is already raised, so a record whose info cannot be read leaves a gap in the
    // numbering.
    if (!bxrGetCatInfoByCatID(record.ID, &level.info)) return 1;
    level.ClearLists();
    // Kept for the helpers that need the options but get no RunContext, such as HasNext and
    // StartClass.
    run_ = &run;
    switch (depth) {
      case 0: StartClass(title); break;
      // "&A" and "&P" are the spreadsheet's header codes for the sheet name and the page number;
      // the footer shows the class title.
      case 1: StartDetailSheet(title, "&A&P", class_title_); break;
      default: DetailRow(run, depth, title); break;
    }
    return 1;
  }

  void End(RunContext& run) override {
    if (!app_) return;
    run_ = &run;
    std::string path;
    try {
      // The last class has to reach the overall workbook before anything is saved.
      CompleteClass();
      for (size_t i = 0; i < books_.size(); ++i) {
        std::string name = books_[i].title;
        if (name.empty()) {
          name = SafeFileName(run.env().SelectedTitle());
          if (books_.size() > 1) name += Format("%d", static_cast<int>(i + 1));
        }
        // path lives outside the try block, so the error names the file that failed to save.
        path = run.folder() + name + ".xlsx";
        app_->SaveAs(books_[i].id, path, kXlsxFormat);
      }
    } catch (const StepError& e) {
      run.AddError(Format("%d=%s,err=%s", 0, path.c_str(),
                          e.text.empty() ? kUnknownError : e.text.c_str()));
    }
    // Runs whether or not saving failed.
    Release();
  }

  void Abort(RunContext&) override { Release(); }

 private:
  void Release() {
    if (!app_) return;
    try {
      // A failing Quit is ignored, so Release always drops app_.
      app_->Quit();
    } catch (const StepError&) {
    }
    app_.reset();
  }

  int AddBook(const std::string& title) {
    const int id = app_->AddBook();
    app_->SetBookTitle(id, title);
    books_.push_back({id, title});
    return id;
  }

  void SetupSummarySheet(int sheet, const std::string& title) {
    app_->SetSheetName(sheet, kSummarySheetName);
    PageLayout page;
    page.orientation = 1;
    page.left_cm = page.right_cm = page.top_cm = page.bottom_cm = 1.8;
    page.header = title;
    page.footer = kPageNumbers;
    app_->SetPage(sheet, page);
  }

  // A summary table at the sheet's next place: caption and view heads, one
  // row per entry, the total row and the frame lines.
  SummaryTable AddTable(int sheet, SummaryPlace* place, const std::string& caption, int entries,
                        bool fill_caption) {
    SummaryTable t;
    // Example: head at row 2 with 3 entries puts the entries in rows 3 to 5 and the total in row
    // 6; the next table then starts at row 10.
    t.entries = entries < 0 ? 0 : entries;
    t.head = place->next_row;
    t.total = t.head + t.entries + 1;
    // A table is moved to a new page only if it would overrun the 54 rows from page_start and does
    // not already begin that page, so a table longer than one page is never split.
    if (t.total - place->page_start + 1 > kSummaryPageRows && t.head > place->page_start) {
      app_->PageBreakBefore(sheet, t.head);
      place->page_start = t.head;
    }
    app_->SetCell(sheet, Cell('A', t.head), caption);
    for (int v = 0; v < 8; ++v) app_->SetCell(sheet, Cell(static_cast<char>('B' + v), t.head), kViewNames[v]);
    app_->SetCell(sheet, Cell('J', t.head), kTableTotal);
    // Tables copied into the overall sheet leave the caption cell in column A unfilled.
    app_->SetFill(sheet, Span(fill_caption ? 'A' : 'B', t.head, 'J', t.head), kHeadFill);
    app_->SetCell(sheet, Cell('A', t.total), kTableTotal);
    // Each of columns B to J is summed, including J, whose entries hold each row's total.
    for (char c = 'B'; c <= 'J'; ++c)
      app_->SetCell(sheet, Cell(c, t.total),
                    Format("=SUM(%c%d:%c%d)", c, t.head + 1, c, t.total - 1));
    // A thin top line on every row, together with the bottom line of the total row, draws the
    // grid.
    for (int r = t.head; r <= t.total; ++r) app_->SetBorder(sheet, Span('A', r, 'J', r), kEdgeTop, kThin);
    app_->SetBorder(sheet, Span('A', t.total, 'J', t.total), kEdgeBottom, kThin);
    for (char c = 'A'; c <= 'J'; ++c)
      app_->SetBorder(sheet, Span(c, t.head, c, t.total), kEdgeLeft, kThin);
    app_->SetBorder(sheet, Span('J', t.head, 'J', t.total), kEdgeRight, kThin);
    place->last_block = t.head;
    place->next_row = t.total + 4;
    return t;
  }

  // ---- classes ----

  void StartClass(const std::string& title) {
    CompleteClass();
    const RunOptions& o = run_->options();
    // When StartClass("") is called before any depth-0 record, the count is 0: ClassPosition turns
    // it into '1', and the class gets no row in the list.
    const int position = levels_[0].count;
    class_title_ = title;
    class_position_ = position;
    class_book_ = AddBook(Format("%c.%s", ClassPosition(position), SafeFileName(title).c_str()));
    class_sheet_ = app_->FirstSheet(class_book_);
    SetupSummarySheet(class_sheet_, title);
    class_place_ = SummaryPlace();
    // With no depth-0 record read, ID is 0 and the class table gets no entries.
    const int children = levels_[0].info.ID
                             ? bxrCatInfo_GetChildCountByCatID(levels_[0].info.ID,
                                                               o.include_unpublished, o.access_right)
                             : 0;
    class_table_ = AddTable(class_sheet_, &class_place_, title, children, true);
    if (position >= 1 && position <= class_list_.entries)
      app_->SetCell(overall_sheet_, Cell('A', class_list_.head + position), title);
  }

  // The class's rows in the overall summary: a table with the values of the
  // class summary's entries, and the class's row in the list of classes
  // referring to that table's total row.
  void CompleteClass() {
    // The open detail page has to be framed before the class is completed.
    FinishDetailSheet();
    if (class_book_ < 0) return;
    const SummaryTable t = AddTable(overall_sheet_, &overall_place_, class_title_,
                                    class_table_.entries, false);
    for (int i = 1; i <= class_table_.entries; ++i) {
      const int from = class_table_.head + i;
      // The shown texts are copied, so the overall workbook holds fixed values and no references
      // into the class workbook.
      app_->SetCell(overall_sheet_, Cell('A', t.head + i), app_->CellText(class_sheet_, Cell('A', from)));
      for (char c = 'B'; c <= 'J'; ++c)
        app_->SetCell(overall_sheet_, Cell(c, t.head + i), app_->CellText(class_sheet_, Cell(c, from)));
    }
    // The class's row in the list refers to the total row of the table just added, in the same
    // sheet.
    if (class_position_ >= 1 && class_position_ <= class_list_.entries)
      for (char c = 'B'; c <= 'J'; ++c)
        app_->SetCell(overall_sheet_, Cell(c, class_list_.head + class_position_),
                      Format("=%c%d", c, t.total));
    // Marks the class as closed, so a second CompleteClass returns at once.
    class_book_ = class_sheet_ = -1;
  }

  // ---- detail sheets ----

  void StartDetailSheet(const std::string& title, const char* header, const std::string& footer) {
    FinishDetailSheet();
    // A depth-1 record with no class open gets an untitled class.
    if (class_book_ < 0) StartClass("");
    sheet_ = app_->AddSheet(class_book_);
    sheet_name_ = SafeSheetName(title);
    if (!sheet_name_.empty()) app_->SetSheetName(sheet_, sheet_name_);
    PageLayout page;
    // Detail sheets are landscape, with 1.5 cm side margins and 2 cm top and bottom margins.
    page.orientation = 2;
    page.left_cm = page.right_cm = 1.5;
    page.top_cm = page.bottom_cm = 2.0;
    page.header = header;
    page.footer = footer;
    app_->SetPage(sheet_, page);
    for (const DetailColumn& c : kDetailColumns)
      app_->SetColumn(sheet_, Format("%c:%c", c.column, c.column), c.width, c.align);
    // page_first_ at 0 means no page is open, so ClosePage does nothing until HeadBlock opens one.
    last_row_ = page_first_ = page_rows_ = label_end_ = 0;
    depth2_label_.clear();
    depth3_label_.clear();
    const int entry = levels_[1].count;
    // The sheet's title takes its entry row in the class summary; its numbers come later from
    // SheetTotal.
    if (entry >= 1 && entry <= class_table_.entries)
      app_->SetCell(class_sheet_, Cell('A', class_table_.head + entry), title);
  }

  void FinishDetailSheet() {
    if (sheet_ < 0) return;
    ClosePage();
    sheet_ = -1;
  }

  // The two head rows from `row` on.
  void HeadBlock(int row) {
    // Columns B, C, M, N and O are merged over both head rows; the view heads and L's caption go
    // on the second row.
    const int r2 = row + 1;
    app_->SetCell(sheet_, Cell('A', row), kHeadHin);
    app_->SetCell(sheet_, Cell('A', r2), kHeadMei);
    const std::pair<char, const char*> merged[] = {
        {'B', kHeadPartsName}, {'C', kHeadModel}, {'M', "ID"}, {'N', kHeadFile}, {'O', kHeadDate}};
    for (const auto& [c, text] : merged) {
      app_->SetCell(sheet_, Cell(c, row), text);
      app_->Merge(sheet_, Span(c, row, c, r2));
      app_->SetAlign(sheet_, Span(c, row, c, r2), kAlignCentre);
    }
    app_->SetCell(sheet_, Cell('G', row), kHeadTen);
    app_->SetCell(sheet_, Cell('H', row), kHeadSuu);
    for (int v = 0; v < 8; ++v) app_->SetCell(sheet_, Cell(static_cast<char>('D' + v), r2), kViewHeads[v]);
    app_->SetCell(sheet_, Cell('L', r2), kSubtotal);
    app_->SetFill(sheet_, Span('A', row, 'O', r2), kHeadFill);
    app_->SetBorder(sheet_, Span('A', row, 'O', row), kEdgeTop, kThin);
    app_->SetBorder(sheet_, Span('D', row, 'L', row), kEdgeBottom, kHairline);
    app_->SetBorder(sheet_, Span('A', r2, 'O', r2), kEdgeBottom, kThin);
    for (char c : {'A', 'B', 'C', 'D', 'M', 'N', 'O'})
      app_->SetBorder(sheet_, Span(c, row, c, r2), kEdgeLeft, kThin);
    app_->SetBorder(sheet_, Span('E', r2, 'L', r2), kEdgeLeft, kHairline);
    app_->SetBorder(sheet_, Span('O', row, 'O', r2), kEdgeRight, kThin);
    // Opens a new page: data rows start directly under the head block, with no rows counted yet.
    last_row_ = r2;
    page_first_ = r2 + 1;
    page_rows_ = 0;
  }

  // The depth-2 label down column A from `row`.
  void WriteDownLabel(const std::string& label, int row) {
    const std::vector<std::string> chars = DownwardLabel(label);
    for (size_t i = 0; i < chars.size(); ++i)
      app_->SetCell(sheet_, Cell('A', row + static_cast<int>(i)), chars[i]);
    // The label may reach past the rows written so far; ClosePage and Subtotal use label_end_ to
    // keep it inside the frame.
    label_end_ = row + static_cast<int>(chars.size()) - 1;
  }

  // Frame lines of the open page and a page break below it.
  void ClosePage() {
    if (sheet_ < 0 || page_first_ == 0) return;
    int end = last_row_;
    // Example: page_first_ 10, last_row_ 12 and a 6-row label ending at 15 give 15 − 10 + 1 = 6 ≤
    // 37, so the frame runs down to row 15; a label longer than a page is left cut at last_row_.
    if (label_end_ > end && label_end_ - page_first_ + 1 <= kPageRows) end = label_end_;
    if (end >= page_first_) {
      for (const DetailColumn& c : kDetailColumns) {
        const bool thin = c.column <= 'C' || c.column >= 'L';
        app_->SetBorder(sheet_, Span(c.column, page_first_, c.column, end), kEdgeLeft,
                        thin ? kThin : kHairline);
      }
      app_->SetBorder(sheet_, Span('O', page_first_, 'O', end), kEdgeRight, kThin);
      app_->SetBorder(sheet_, Span('A', end, 'O', end), kEdgeBottom, kThin);
      last_row_ = end;
      // The break below the frame makes the next head block start a new printed page.
      app_->PageBreakBefore(sheet_, end + 1);
    }
    page_first_ = 0;
    page_rows_ = 0;
  }

  void NewPage() {
    ClosePage();
    HeadBlock(last_row_ + 1);
    // The continued page repeats the current depth-2 and depth-3 labels at its top.
    if (!depth2_label_.empty()) WriteDownLabel(depth2_label_, page_first_);
    if (!depth3_label_.empty()) app_->SetCell(sheet_, Cell('B', page_first_), depth3_label_);
  }

  void DetailRow(RunContext& run, int depth, const std::string& title) {
    const RunOptions& o = run.options();
    // Detail rows with no open sheet get an untitled sheet with its own header and footer.
    if (sheet_ < 0) StartDetailSheet("", "&A", "- &P -");
    Level& level = levels_[depth];
    int row = 0;
    if (depth == 2) {
      // Each depth-2 record starts below a new head block; the previous depth-2 block was closed
      // with a page break.
      HeadBlock(last_row_ + 1);
      row = page_first_;
      ++page_rows_;
      depth2_label_ = Format("%d.%s", level.count, title.c_str());
      depth3_label_.clear();
      WriteDownLabel(depth2_label_, row);
    } else if (level.count == 1 && levels_[depth - 1].row > 0) {
      // Example: the first depth-3 child of a depth-2 record at row 12 also writes row 12, its
      // label in B beside the parent's downward label in A.
      row = levels_[depth - 1].row;  // the first child shares its parent's row
    } else {
      row = last_row_ + 1;
      ++page_rows_;
    }
    if (row > last_row_) last_row_ = row;
    level.row = row;
    const std::string label = Format("%d.%s", level.count, title.c_str());
    if (depth == 3) {
      depth3_label_ = label;
      app_->SetCell(sheet_, Cell('B', row), label);
    } else if (depth == 4) {
      app_->SetCell(sheet_, Cell('C', row), label);
    }
    CatInfo& info = level.info;
    // Column L totals the eight view columns of the row, or takes their maximum when custom_sum is
    // set.
    app_->SetCell(sheet_, Cell('L', row),
                  Format("=%s(D%d:K%d)", o.custom_sum ? "MAX" : "SUM", row, row));
    app_->SetCell(sheet_, Cell('M', row), Format("%d", info.ID));
    char rel[1024] = {};
    bxrGetDatFileName(0, &info, rel, sizeof rel);
    std::string file = rel;
    const size_t dot = file.find_last_of('.');
    const size_t slash = file.find_last_of("\\/");
    // The extension is cut only if the dot comes after the last separator, so a dot in a folder
    // name stays.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) file.resize(dot);
    app_->SetCell(sheet_, Cell('N', row), file);
    char full[1024] = {};
    bxrGetDatFileName(1, &info, full, sizeof full);
    int64_t size = 0, mtime = 0;
    const bool exists = run.env().FileStat(full, &size, &mtime);
    std::string date;
    if (exists) {
      std::tm tm = {};
      char buf[128] = {};
      // If LocalTime fails, buf stays empty and the date cell is written blank.
      if (run.env().LocalTime(&mtime, &tm)) std::strftime(buf, sizeof buf, kDateFormat, &tm);
      date = buf;
    }
    app_->SetCell(sheet_, Cell('O', row), date);

    const bool has_child =
        bxrCatInfo_ChildIsExistByCatID(info.ID, o.include_unpublished, o.access_right) != 0;
    BxrPartsCountInfo count = {};
    count.combine = o.custom_sum;
    bool counted = false;
    // A depth-4 record counts all its descendants, a childless depth-2 or depth-3 record counts
    // its own file, and a record with children below depth 4 gets numbers only through subtotal
    // rows.
    if (depth == 4) {
      bxrGetAllChildCatInfoPartsCount(info.ID, &count, NotExistReport, o.include_unpublished,
                                      o.access_right);
      counted = true;
    } else if (!has_child) {
      if (exists) {
        bxrGetPartsCount(&info, full, &count, NotExistReport);
        counted = true;
      } else {
        run.NotExistLine(info, "");
      }
    }
    if (counted)
      for (int v = 0; v < 8; ++v)
        if (count.viewCount[v] != 0)
          app_->SetCell(sheet_, Cell(static_cast<char>('D' + v), row),
                        Format("%u", static_cast<unsigned>(count.viewCount[v])));
    app_->SetBorder(sheet_, Span('C', row, 'O', row), kEdgeBottom, kHairline);
    // Depth-4 rows are not listed, because their subtotal takes one contiguous range from the
    // parent's row.
    if (!has_child && depth < 4) AddToList(levels_[depth - 1], row);

    // A record with children at depth 2 or 3 waits; its group's subtotals come when its last
    // descendant arrives.
    if (has_child && depth < 4) return;
    // The groups that end with this record, from the deepest up.
    for (int k = depth; k >= 2; --k) {
      if (k == 2) {
        if (!HasNext(levels_[2].info.ID)) Subtotal(2);
        // Every depth-2 block ends with a closed page, whether or not the sheet's total row was
        // written.
        ClosePage();
        return;
      }
      if (HasNext(levels_[k].info.ID)) break;
      Subtotal(k);
    }
    // Reached only when a group continues, so a full page is broken before the next record.
    if (page_rows_ >= kPageRows) NewPage();
  }

  bool HasNext(int catid) {
    const RunOptions& o = run_->options();
    return bxrCatInfo_NextIsExistByCatID(catid, o.include_unpublished, o.access_right) != 0;
  }

  static void AddToList(Level& parent, int row) {
    for (int c = 0; c < 9; ++c) parent.lists[c].Add(static_cast<char>('D' + c), row);
  }

  // The "合計" row of the group of depth-k records that has just ended.
  void Subtotal(int k) {
    // The sheet's total row comes below the downward label when the label
    // still fits on the page, so the label is not cut by its "合計".
    if (k == 2 && label_end_ > last_row_ && label_end_ - page_first_ + 1 <= kPageRows)
      last_row_ = label_end_;
    const int row = ++last_row_;
    ++page_rows_;
    // The "合計" label goes into the label column of the ended depth: C for 4, B for 3, A for 2.
    const char label = k == 4 ? 'C' : k == 3 ? 'B' : 'A';
    app_->SetCell(sheet_, Cell(label, row), kSubtotal);
    Level& owner = levels_[k - 1];
    for (int c = 0; c < 9; ++c) {
      const char col = static_cast<char>('D' + c);
      // Depth-4 groups run contiguously from the parent's shared row to the row above; higher
      // groups can be split by head blocks, so they sum listed references.
      const std::string f = k == 4 ? Format("=SUM(%c%d:%c%d)", col, owner.row, col, row - 1)
                                   : owner.lists[c].Formula();
      if (!f.empty()) app_->SetCell(sheet_, Cell(col, row), f);
    }
    // The owner's next group of children starts from an empty list.
    owner.ClearLists();
    app_->SetBorder(sheet_, Span(label, row, 'O', row), kEdgeTop, kHairline);
    if (k == 4) app_->SetBorder(sheet_, Span('B', row, 'O', row), kEdgeBottom, kHairline);
    if (k > 2) {
      // A subtotal row becomes an item in its grandparent's list, so it is counted one level
      // higher.
      AddToList(levels_[k - 2], row);
      return;
    }
    // The depth-2 subtotal is the sheet's total row.
    SheetTotal(row);
  }

  // The sheet's total row goes into the class summary; the last sheet of
  // the class also gives the date and the grand total.
  void SheetTotal(int row) {
    const int entry = levels_[1].count;
    if (entry < 1 || entry > class_table_.entries || class_sheet_ < 0) return;
    std::string quoted;
    // Apostrophes in the sheet name are doubled, as a quoted sheet reference requires.
    for (char ch : sheet_name_) quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
    for (int c = 0; c < 9; ++c)
      app_->SetCell(class_sheet_, Cell(static_cast<char>('B' + c), class_table_.head + entry),
                    Format("='%s'!%c%d", quoted.c_str(), 'D' + c, row));
    if (entry != class_table_.entries) return;
    std::tm today = {};
    run_->env().LocalTime(nullptr, &today);
    app_->SetCell(class_sheet_, "J1",
                  Format(kTodayFormat, today.tm_year + 1900, today.tm_mon + 1, today.tm_mday));
    app_->SetAlign(class_sheet_, "J1", kAlignRight);
    // Reads the shown total back as a number; e.g. 123456 is 10000 or more, so it is written with
    // kGrandTotalMan as 12.
    const int total = std::atoi(app_->CellText(class_sheet_, Cell('J', class_table_.total)).c_str());
    app_->SetCell(class_sheet_, "A1",
                  total >= 10000 ? Format(kGrandTotalMan, total / 10000) : Format(kGrandTotal, total));
    app_->SetAlign(class_sheet_, "A1", kAlignLeft);
  }

  std::unique_ptr<SheetApp> app_;
  RunContext* run_ = nullptr;
  std::vector<Book> books_;
  // The depth checks in Record keep every index, including depth − 1 and depth + 1, inside these
  // kLevels entries.
  std::vector<Level> levels_ = std::vector<Level>(kLevels);
  int overall_ = -1, overall_sheet_ = -1;
  SummaryPlace overall_place_;
  SummaryTable class_list_;
  // class_book_ at −1 means no class is open.
  int class_book_ = -1, class_sheet_ = -1, class_position_ = 0;
  std::string class_title_;
  SummaryPlace class_place_;
  SummaryTable class_table_;
  // At −1 no detail sheet is open.
  int sheet_ = -1;
  std::string sheet_name_, depth2_label_, depth3_label_;
  // last_row_ is the last row used on the detail sheet, page_first_ is the first data row of the
  // open page (0 when none), page_rows_ counts the rows on that page, and label_end_ is the row
  // where the downward label ends.
  int last_row_ = 0, page_first_ = 0, page_rows_ = 0, label_end_ = 0;
};

}  // namespace

std::unique_ptr<ModeStep> MakeSheetStep() { return std::make_unique<SheetReport>(); }

}  // namespace krtool
