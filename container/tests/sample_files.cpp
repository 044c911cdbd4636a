#include "sample_files.h"

#include <cstdio>
#include <map>

#include "bxrcode/bxrcode.h"
#include "container_fixture.h"

namespace ctest {

namespace {

std::string join(const std::string& folder, const std::string& name) {
#ifdef _WIN32
  return folder + "\\" + name;
#else
  return folder + "/" + name;
#endif
}

std::string hex(const std::string& s) {
  static const char digits[] = "0123456789abcdef";
  std::string h;
  for (unsigned char c : s) {
    h += digits[c >> 4];
    h += digits[c & 15];
  }
  return h.empty() ? "-" : h;
}

class Run {
 public:
  Run(const std::string& folder, std::string* error) : folder_(folder), error_(error) {}

  bool ok() const { return error_->empty(); }
  std::string path(const std::string& name) const { return join(folder_, name); }

  void check(bool good, const std::string& what) {
    if (!good && ok()) *error_ = what;
  }
  // Adds `data` as section `name` of `container`, keeping the source file.
  void add(const std::string& container, const std::string& name, const Bytes& data,
           bool rewrite = false) {
    std::string src = "src_" + container.substr(0, container.find('.')) + "_" + name + ".bin";
    check(put_file(path(src), data), "write " + src);
    int r = rewrite ? ReWriteBxrCpmpressFile(1, path(src).c_str(), path(container).c_str(), name.c_str())
                    : WriteBxrCpmpressFile(1, path(src).c_str(), path(container).c_str(), name.c_str());
    check(r == 1, "add " + name + " to " + container);
    auto& list = sections_[container];
    if (rewrite) remove_from(list, name);
    list.push_back({name, src});
  }
  void add(const std::string& container, const std::string& name, const std::string& text,
           bool rewrite = false) {
    add(container, name, Bytes(text.begin(), text.end()), rewrite);
  }
  void remove(const std::string& container, const std::string& name) {
    check(bxrDelSectionFromCompressFile(path(container).c_str(), name.c_str()) == 1,
          "delete " + name + " from " + container);
    remove_from(sections_[container], name);
  }
  void expect_sections(const std::string& container,
                       const std::vector<std::pair<std::string, std::string>>& list) {
    sections_[container] = list;
  }
  const std::vector<std::pair<std::string, std::string>>& sections(const std::string& c) {
    return sections_[c];
  }

  bool write_manifest(const std::vector<std::string>& containers) {
    std::string text;
    for (const auto& c : containers) {
      std::string p = path(c);
      char title[200];
      bxrGetComPressFileTitle(p.c_str(), title, sizeof title);
      text += "container\t" + c + "\t" + std::to_string(bxrGetComPressFileID(p.c_str())) + "\t" +
              std::to_string(bxrGetComPressFileUpdateID(p.c_str())) + "\t" +
              std::to_string(bxrGetComPressFileAttr(p.c_str())) + "\t" +
              std::to_string(bxrGetComPressFileVerNo(p.c_str())) + "\t" + hex(title) + "\n";
      for (const auto& [name, src] : sections_[c]) text += "section\t" + name + "\t" + src + "\n";
    }
    return put_file(path("manifest.txt"), text);
  }

 private:
  static void remove_from(std::vector<std::pair<std::string, std::string>>& list,
                          const std::string& name) {
    std::vector<std::pair<std::string, std::string>> kept;
    for (auto& e : list)
      if (e.first != name) kept.push_back(e);
    list = kept;
  }

  std::string folder_;
  std::string* error_;
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> sections_;
};

int BXR_CDECL to_file(void* context, const void* data, int size) {
  return size == 0 || std::fwrite(data, 1, static_cast<size_t>(size), static_cast<FILE*>(context)) ==
                          static_cast<size_t>(size);
}

}  // namespace

std::vector<std::string> write_sample_files(const std::string& folder, std::string* error) {
  error->clear();
  Run run(folder, error);
  const std::vector<std::string> containers = {"sample.dat", "blocks.dat", "views.dat"};
  for (const auto& c : containers) std::remove(run.path(c).c_str());

  // A part family: parts data text, programs of several chunks, an empty and
  // an exactly full section, header fields, a replacement and a deletion.
  const std::string s = "sample.dat";
  run.add(s, "BXRDATA", sample_text(3000, 1));
  run.add(s, "V10", sample_text(40000, 2));
  run.add(s, "V11", std::string());
  run.add(s, "V12", sample_text(16384, 3));
  std::string p = run.path(s);
  run.check(bxrSetComPressFileTitle(p.c_str(), "Hexagon bolts \x98\x5A\x8A\x70") == 1, "title");  // 六角
  run.check(bxrSetComPressFileID(p.c_str(), 1234) == 1, "id");
  run.check(bxrSetComPressFileUpdateID(p.c_str(), 2) == 1, "update id");
  run.check(bxrSetComPressFileAttr(p.c_str(), 5) == 1, "attr");
  run.check(bxrSetComPressFileVerNo(p.c_str(), 3) == 1, "version");
  run.add(s, "BXRDATA", sample_text(3500, 4), true);
  run.add(s, "BIN", noise(5000, 5));
  run.remove(s, "V11");

  // More than one directory block, compacted across the block boundary.
  const std::string b = "blocks.dat";
  for (int i = 0; i < 241; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "S%03d", i);
    run.add(b, name, "line " + std::to_string(i) + "\r\n");
  }
  run.remove(b, "S007");
  run.add(b, "LAST", sample_text(20000, 6));

  // The views of the family streamed into a new container.
  FILE* out = std::fopen(run.path("views.dat").c_str(), "wb");
  run.check(out != nullptr, "open views.dat");
  if (out) {
    run.check(WriteBxrdataALLDrawToFunc(p.c_str(), "V1", to_file, out) == 1, "stream views");
    run.check(std::fclose(out) == 0, "close views.dat");
  }
  std::vector<std::pair<std::string, std::string>> views;
  for (const auto& e : run.sections(s))
    if (e.first == "V10" || e.first == "V12") views.push_back(e);
  run.expect_sections("views.dat", views);

  run.check(run.write_manifest(containers), "manifest");
  return run.ok() ? containers : std::vector<std::string>{};
}

}  // namespace ctest
