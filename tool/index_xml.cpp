// Mode 2 ("型番出力"): the model-number index, one MPARTINFO element per size
// of every part, split into files of about 5 MB. The plain variant lists the
// upper-cased model name with the option text, the matching variant the
// model name with the parts-ID string and empty supplier fields.
#include <cstring>

#include "bxrbase/enum_records.h"
#include "bxrbase/strings.h"
#include "tool_run.h"

namespace krtool {

namespace {

// A file ends after the line that takes it past this size.
constexpr int64_t kSplitSize = 5242879;

// Writes one PARTS document per file. Start removes the old series and opens the first file. Each
// record with FCID 0 becomes an MPART, and each size the enumeration callback reports becomes an
// MPARTINFO line inside it. End closes the last file. The run context and open file are kept
// between calls, so Start must come before Record and End.
class IndexStep : public ModeStep {
 public:
  bool Start(RunContext& run) override {
    run_ = &run;
    mpart_ = 0;
    mpartinfo_ = 0;
    info_ = std::make_unique<BxrPartsEnumInfo>();
    // Zeroed so every name field starts empty; Open then sets mode and stepFlag.
    std::memset(info_.get(), 0, sizeof *info_);
    // The series is deleted before Open because Open takes the first free name. With old files
    // left, the new output would start at a later number beside them.
    DeleteSeries(run);
    Open(run);
    return true;
  }

  int Record(RunContext& run, CatInfo& record, int) override {
    // When no file could be opened, every record is skipped. Records with a non-zero FCID never
    // get an MPART.
    if (!file_.is_open() || record.FCID != 0) return 1;
    ++mpart_;
    record_ = record;
    // The matching variant blanks the class, maker, folder and title fields and the maker ID, so
    // its MPART attributes are empty.
    if (!run.options().for_matching) {
      bxrWriteCurPartsFolderInfo(&record, nullptr, info_.get());
    } else {
      ClearNames();
    }
    WriteMpart();
    // SizeReport is a plain callback with no object argument, so it reaches the step through the
    // static current_, which is set only while this enumeration runs.
    current_ = this;
    bxrGetChildCatInfo_PartsIndexList(&record, info_.get(), SizeReport);
    current_ = nullptr;
    // Closes the MPART in whatever file is open now. After a split that is the new file, where
    // OnSize repeated the MPART.
    if (file_.is_open()) file_.Write("</MPART>\n");
    return 1;
  }

  void End(RunContext& run) override {
    if (file_.is_open()) {
      file_.Write("</MPARTS>");
      file_.Write("</PARTS>\n");
      if (!file_.Close()) run.FileError(file_.path());
    }
    info_.reset();
    run_ = nullptr;
  }

 private:
  // Ignores its arguments: each call is one size line.
  static void SizeReport(int64_t, void*, int64_t) {
    if (current_) current_->OnSize();
  }

  void ClearNames() {
    info_->className[0] = info_->makerName[0] = info_->folderPath[0] = info_->itemTitle[0] = 0;
    info_->makerID = 0;
  }

  // mpartinfo_ is never reset between files or parts, so indexes run on across the whole series.
  void OnSize() {
    if (!file_.is_open()) return;
    ++mpartinfo_;
    const RunOptions& o = run_->options();
    if (!o.for_matching) {
      file_.Printf("<MPARTINFO index=\"%d\" CatID=\"%d\" PartsName=\"%s\" OptionData=\"%s\"/>\n",
                   mpartinfo_, record_.ID, XmlEscape(UpperMultibyte(info_->modelName)).c_str(),
                   XmlEscape(info_->optionText).c_str());
    } else {
      file_.Printf("<MPARTINFO ID=\"%d\" CatID=\"%d\" Name=\"%s\" PartsID=\"%s\" SupplierCode=\"\" "
                   "CompCode=\"0\"/>\n",
                   mpartinfo_, record_.ID, XmlEscape(info_->modelName).c_str(),
                   XmlEscape(info_->partsID).c_str());
    }
    // A position above 5,242,879 means 5,242,880 bytes or more. The part, the MPARTS and the
    // document are closed, and the same MPART with the same index is opened again in the next
    // file. In data-out mode 1, Open blanks the class and maker names before the repeat.
    if (file_.Position() > kSplitSize) {
      file_.Write("</MPART>\n");
      file_.Write("</MPARTS>");
      file_.Write("</PARTS>\n");
      if (!file_.Close()) run_->FileError(file_.path());
      // The full file still exists, so Open moves on to the next free "-N" name.
      Open(*run_);
      if (file_.is_open()) WriteMpart();
    }
  }

  // Hinnmei1 and Hinnmei2 take the folder path and item title fields. The index is the count of
  // MPARTs so far.
  void WriteMpart() {
    file_.Printf("<MPART index=\"%d\" ClassName=\"%s\" MakerName=\"%s\" Hinnmei1=\"%s\" "
                 "Hinnmei2=\"%s\" CatID=\"%d\" >\n",
                 mpart_, XmlEscape(info_->className).c_str(), XmlEscape(info_->makerName).c_str(),
                 XmlEscape(info_->folderPath).c_str(), XmlEscape(info_->itemTitle).c_str(),
                 record_.ID);
  }

  // Target folder, maker ID, class and maker names and NAME text of the
  // start catalog.
  struct Target {
    std::string folder, class_name, maker_name, name;
    int maker_id = 0;
  };

  // Rebuilt on every Open, so each split file gets the same folder and names. When several parent
  // entries match, the one at the lowest list index wins because the loop runs downward. The NAME
  // text comes from entry 0. With no start catalog the names stay empty and NAME is the selected
  // title.
  Target FindTarget(RunContext& run) {
    Target t;
    const RunOptions& o = run.options();
    std::string out = WithoutBackslash(run.folder());
    BxrCatInfoList list;
    BxrCatInfoList_Init(&list);
    const int n = o.start_catid ? bxrGetParentCatInfoListByCatID(0, o.start_catid, &list) : 0;
    for (int i = n - 1; i >= 0; --i) {
      const CatInfo& r = list.info[i];
      if (r.PID == 0) t.class_name = CatTitle(r);
      if (r.ATTR & BXRCAT_ATTR_MAKER) {
        t.maker_name = CatTitle(r);
        t.maker_id = r.ID;
      }
    }
    if (n > 0) t.name = CatTitle(list.info[0]);
    BxrCatInfoList_Free(&list);
    if (o.start_catid == 0) t.name = run.env().SelectedTitle();
    t.folder = out;
    // With a maker the folder is "<output>\<maker ID>", made when missing; otherwise it is the
    // output folder itself.
    if (t.maker_id) {
      t.folder = Format("%s\\%d", out.c_str(), t.maker_id);
      if (!run.env().FileExists(t.folder)) run.env().MakeDir(t.folder);
    }
    return t;
  }

  std::string SeriesBase(const RunOptions& o) const {
    // E.g. start catalog 35 gives "parts_35" or "partsinfo_35".
    return Format(o.for_matching ? "parts_%d" : "partsinfo_%d", o.start_catid);
  }

  // Every file of the name series, numbered ones included whatever gaps lie
  // between them.
  void DeleteSeries(RunContext& run) {
    const Target t = FindTarget(run);
    const std::string base = SeriesBase(run.options());
    for (const std::string& name : run.env().ListFiles(t.folder)) {
      // With base "parts_35", both "parts_35.xml" and "parts_35-12.xml" match. "parts_35-.xml"
      // does not, because the length test needs a character between "-" and ".xml".
      // "parts_35-a.xml" does not either.
      bool member = name == base + ".xml";
      if (!member && name.rfind(base + "-", 0) == 0 && name.size() > base.size() + 5 &&
          name.compare(name.size() - 4, 4, ".xml") == 0) {
        const std::string number = name.substr(base.size() + 1, name.size() - base.size() - 5);
        member = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
      }
      if (member) run.env().RemoveFile(t.folder + "\\" + name);
    }
  }

  void Open(RunContext& run) {
    const RunOptions& o = run.options();
    info_->mode = o.for_matching ? 0 : 1;
    info_->stepFlag = o.out_for_unit;
    const Target t = FindTarget(run);
    const std::string base = t.folder + "\\" + SeriesBase(o);
    std::string path = base + ".xml";
    // Tries "base.xml", then "base-1.xml", "base-2.xml", ... and takes the first that does not
    // exist.
    for (int i = 1; run.env().FileExists(path); ++i) path = Format("%s-%d.xml", base.c_str(), i);
    // On failure file_ stays closed, so Record and OnSize write nothing more for the rest of the
    // run.
    if (!file_.Create(path)) {
      run.FileError(path);
      return;
    }
    file_.Write("<?xml version=\"1.0\" encoding=\"Shift_JIS\" standalone=\"yes\"?>\n");
    // Only the matching variant links the stylesheet.
    if (o.for_matching)
      file_.Write("<?xml-stylesheet type=\"text/xsl\" href=\"partindex.xsl\" ?>\n");
    file_.Write("<PARTS>");
    if (o.data_out_mode == 1) {
      file_.Printf("<MPARTS ClassName=\"%s\" MakerName=\"%s\" NAME=\"%s\" CatID=\"%d\">\n",
                   XmlEscape(t.class_name).c_str(), XmlEscape(t.maker_name).c_str(),
                   XmlEscape(t.name).c_str(), o.start_catid);
      info_->className[0] = 0;
      info_->makerName[0] = 0;
    } else {
      file_.Write("<MPARTS>\n");
    }
    // Each file opened records "<start catid>=<NAME>" under INFO in "<maker ID>.ini" of the target
    // folder. When there is no maker, that file is "0.ini".
    const std::string ini = Format("%s\\%d.ini", t.folder.c_str(), t.maker_id);
    if (!run.env().WriteProfile("INFO", Format("%d", o.start_catid), t.name, ini))
      run.FileError(ini);
  }

  // Kept for OnSize, which gets no context; valid from Start to End.
  RunContext* run_ = nullptr;
  std::unique_ptr<BxrPartsEnumInfo> info_;
  TextFile file_;
  int mpart_ = 0, mpartinfo_ = 0;
  CatInfo record_ = {};
  static IndexStep* current_;
};

IndexStep* IndexStep::current_ = nullptr;

}  // namespace

std::unique_ptr<ModeStep> MakeIndexStep() { return std::make_unique<IndexStep>(); }

}  // namespace krtool
