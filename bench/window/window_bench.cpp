// What a person waits for in the windows, each beside its floor, measured
// in one run on Qt's offscreen platform:
//
//   window_bench [rounds]          (default 11)
//
// - the first page of a 10-page and of a 200-page PDF drawn after the
//   open (the document view), against poppler-qt6 loading the file and
//   rendering that page alone;
// - the browser window filled with a 10,000-entry folder (the dialog built
//   from its template, its list filled as the browser fills it, drawn by
//   the windowed backend), against the same rows put into a bare Qt list
//   view and drawn;
// - the lookup editor opened over 12,000 items and filtered to one, against
//   a bare Qt list of 12,000 rows drawn, then filtered by hiding rows.
//
// After one untimed round, the rounds alternate which side goes first.
// Each figure is the median of the paired ratios (goal: <= 1.5), with the
// medians of the times; the folder and the list also have a limit of
// 100 ms for what a person waits for.
#include <poppler-qt6.h>

#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/window/bench_pdf.h"
#include "host/window/pdf_view.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_action.h"
#include "platform/dialogs/image_list.h"
#include "platform/dialogs/list_view.h"
#include "platform/dialogs/qt/qt_dialog_window.h"
#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"

namespace pd = platform::dialogs;
namespace res = tarnwick::res;

namespace {

constexpr double kGoal = 1.5;
constexpr double kWaitLimitMs = 100.0;
constexpr int kFolderEntries = 10000;
constexpr int kLookupItems = 12000;
constexpr char kLookupFilter[] = "11999";

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Counts the paint events of a widget and those inside it.
class PaintCount final : public QObject {
 public:
  explicit PaintCount(QWidget& widget) {
    widget.installEventFilter(this);
    for (QWidget* child : widget.findChildren<QWidget*>()) child->installEventFilter(this);
  }
  int paints() const { return paints_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints_;
    return QObject::eventFilter(watched, event);
  }

 private:
  int paints_ = 0;
};

// Lets a shown window lay itself out and paint what changed, as the
// event loop does after the change: the figure ends with it drawn.
void Drawn(QWidget& widget) {
  PaintCount count(widget);
  QApplication::processEvents();
  if (count.paints() == 0) std::fprintf(stderr, "nothing was drawn\n");
}

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::string EntryName(int i) {
  return i % 10 == 0 ? "Folder " + std::to_string(i) : "Report " + std::to_string(i) + ".pdf";
}

std::string LookupItem(int i) { return "Customer " + std::to_string(i + 1); }

// --- the first page ---------------------------------------------------

double OursFirstPage(const std::filesystem::path& file) {
  // The document view is there before the open, as in the main window.
  varnex::window::PdfView view(nullptr);
  view.resize(900, 1000);
  view.show();
  QApplication::processEvents();
  const auto start = Clock::now();
  view.ShowFile(file, false);
  Drawn(view);
  return MsSince(start);
}

double PopplerFirstPage(const std::filesystem::path& file) {
  const auto start = Clock::now();
  std::unique_ptr<Poppler::Document> document =
      Poppler::Document::load(QString::fromStdString(file.string()));
  document->setRenderHint(Poppler::Document::Antialiasing);
  document->setRenderHint(Poppler::Document::TextAntialiasing);
  const QImage page = document->page(0)->renderToImage(96.0, 96.0);
  const double ms = MsSince(start);
  if (page.isNull()) std::fprintf(stderr, "poppler drew nothing\n");
  return ms;
}

// --- the browser ------------------------------------------------------

double OursBrowser() {
  const auto start = Clock::now();
  pd::Dialog dialog(tarnwick::res::kDlgOnlineFileBrowser, tarnwick::res::ModuleInstance());
  dialog.Create(nullptr);
  pd::ImageList images(16, 16, 32);
  images.AddSystemIcon(pd::SystemIcon::kInformation);
  const int folder = images.AddSystemIcon(pd::SystemIcon::kFolder);
  const int pdf = images.AddFileTypeIcon(u".pdf");
  pd::ListView* list = dialog.Get<pd::ListView>(res::online_browser::kItemList);
  list->SetImageList(&images);
  list->SetExtendedStyle(list->GetExtendedStyle() | pd::kListFullRowSelect);
  list->ModifyStyle(pd::kStyleNoColumnHeader, 0);
  list->InsertColumn(0, u"Name", 300);
  list->InsertColumn(1, u"Modified", 120);
  list->InsertColumn(2, u"Size", 70);
  for (int i = 0; i < kFolderEntries; ++i) {
    const bool isFolder = i % 10 == 0;
    const int row = list->InsertItem(list->GetItemCount(), Wide(EntryName(i)), isFolder ? folder : pdf);
    list->SetItemText(row, 1, u"22/12/2026 10:00");
    list->SetItemText(row, 2, isFolder ? u"" : u"13 KB");
  }
  pd::qt::QtDialogWindow window(dialog.Describe(), nullptr, [](const pd::DialogAction&) {});
  window.window()->show();
  window.Sync(dialog.Describe());
  Drawn(*window.window());
  const double ms = MsSince(start);
  dialog.DestroyWindow();
  return ms;
}

double BareBrowser() {
  const auto start = Clock::now();
  QTreeWidget list;
  list.resize(520, 360);
  list.setRootIsDecorated(false);
  list.setUniformRowHeights(true);
  list.setColumnCount(3);
  list.setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Modified"), QStringLiteral("Size")});
  const QIcon folder = list.style()->standardIcon(QStyle::SP_DirIcon);
  const QIcon file = list.style()->standardIcon(QStyle::SP_FileIcon);
  for (int i = 0; i < kFolderEntries; ++i) {
    const bool isFolder = i % 10 == 0;
    auto* item = new QTreeWidgetItem(&list);
    item->setText(0, QString::fromStdString(EntryName(i)));
    item->setText(1, QStringLiteral("22/12/2026 10:00"));
    item->setText(2, isFolder ? QString() : QStringLiteral("13 KB"));
    item->setIcon(0, isFolder ? folder : file);
  }
  list.show();
  Drawn(list);
  return MsSince(start);
}

// --- the lookup editor ------------------------------------------------

struct TwoSteps {
  double opened = 0;
  double filtered = 0;
};

TwoSteps OursLookup() {
  TwoSteps took;
  auto start = Clock::now();
  pd::Dialog dialog(tarnwick::res::kDlgEditMultiList, tarnwick::res::ModuleInstance());
  dialog.Create(nullptr);
  pd::ListView* list = dialog.Get<pd::ListView>(res::edit_multi_list::kEntryList);
  list->SetExtendedStyle(list->GetExtendedStyle() | pd::kListCheckBoxes | pd::kListFullRowSelect);
  list->InsertColumn(0, u"Select", 300);
  list->SetFilterable(true);
  for (int i = 0; i < kLookupItems; ++i) list->InsertItem(list->GetItemCount(), Wide(LookupItem(i)));
  for (int row = 0; row < list->GetItemCount(); ++row) list->SetCheck(row, false);
  list->SelectOnly(0);
  pd::qt::QtDialogWindow window(dialog.Describe(), nullptr, [](const pd::DialogAction&) {});
  window.window()->show();
  window.Sync(dialog.Describe());
  Drawn(*window.window());
  took.opened = MsSince(start);

  start = Clock::now();
  std::string error;
  std::optional<pd::DialogAction> action =
      pd::ParseDialogAction(std::string("filter ") + kLookupFilter, error);
  if (std::optional<pd::DialogAction> done = window.Actuate(*action)) action = done;
  const std::string refusal = dialog.ApplyAction(*action);
  window.Sync(dialog.Describe());
  Drawn(*window.window());
  took.filtered = MsSince(start);
  if (!refusal.empty() || dialog.Describe().controls.empty())
    std::fprintf(stderr, "filter: %s\n", refusal.c_str());
  dialog.DestroyWindow();
  return took;
}

TwoSteps BareLookup() {
  TwoSteps took;
  auto start = Clock::now();
  QListWidget list;
  list.resize(320, 300);
  list.setUniformItemSizes(true);
  for (int i = 0; i < kLookupItems; ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(LookupItem(i)), &list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  list.show();
  Drawn(list);
  took.opened = MsSince(start);

  start = Clock::now();
  const QString wanted = QString::fromLatin1(kLookupFilter);
  for (int row = 0; row < list.count(); ++row) {
    list.setRowHidden(row, !list.item(row)->text().contains(wanted, Qt::CaseInsensitive));
  }
  Drawn(list);
  took.filtered = MsSince(start);
  return took;
}

// --- figures ----------------------------------------------------------

struct Figure {
  std::string name;
  std::vector<double> ours, floor;
  bool limited = false;  // also within kWaitLimitMs
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool Report(const Figure& figure) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < figure.ours.size(); ++i) ratios.push_back(figure.ours[i] / figure.floor[i]);
  const double ratio = Median(ratios);
  const double ours = Median(figure.ours);
  const bool within = ratio <= kGoal && (!figure.limited || ours <= kWaitLimitMs);
  std::printf("  %-44s %8.1f ms %8.1f ms  ratio %.2f (goal <= %.1f%s) %s\n", figure.name.c_str(), ours,
              Median(figure.floor), ratio, kGoal, figure.limited ? ", <= 100 ms" : "",
              within ? "ok" : "MISSED");
  return within;
}

// Runs `ours` and `floor` `rounds` times after one untimed round, the
// first of the pair alternating.
void InTurn(int rounds, const std::function<void(bool timed)>& ours,
            const std::function<void(bool timed)>& floor) {
  ours(false);
  floor(false);
  for (int round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      ours(true);
      floor(true);
    } else {
      floor(true);
      ours(true);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  char name[] = "window_bench";
  char* qtArgv[] = {name, nullptr};
  QApplication application(qtArgc, qtArgv);

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("window-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::vector<Figure> figures;
  for (int pages : {10, 200}) {
    const std::filesystem::path file = folder / ("pages-" + std::to_string(pages) + ".pdf");
    window_bench::WritePdf(file, pages);
    Figure figure{"first page of a " + std::to_string(pages) + "-page PDF", {}, {}, false};
    InTurn(
        rounds,
        [&](bool timed) {
          if (double ms = OursFirstPage(file); timed) figure.ours.push_back(ms);
        },
        [&](bool timed) {
          if (double ms = PopplerFirstPage(file); timed) figure.floor.push_back(ms);
        });
    figures.push_back(std::move(figure));
  }
  Figure browser{"browser window, 10,000-entry folder", {}, {}, true};
  InTurn(
      rounds,
      [&](bool timed) {
        if (double ms = OursBrowser(); timed) browser.ours.push_back(ms);
      },
      [&](bool timed) {
        if (double ms = BareBrowser(); timed) browser.floor.push_back(ms);
      });
  figures.push_back(std::move(browser));
  Figure opened{"lookup editor opened over 12,000 items", {}, {}, true};
  Figure filtered{"  ... filtered to one", {}, {}, true};
  InTurn(
      rounds,
      [&](bool timed) {
        const TwoSteps took = OursLookup();
        if (!timed) return;
        opened.ours.push_back(took.opened);
        filtered.ours.push_back(took.filtered);
      },
      [&](bool timed) {
        const TwoSteps took = BareLookup();
        if (!timed) return;
        opened.floor.push_back(took.opened);
        filtered.floor.push_back(took.filtered);
      });
  figures.push_back(std::move(opened));
  figures.push_back(std::move(filtered));
  std::filesystem::remove_all(folder);

  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) < 0) load[0] = -1;
  std::printf("window: %d rounds after one untimed, offscreen; load average %.2f %.2f %.2f\n", rounds,
              load[0], load[1], load[2]);
  std::printf("  %-44s %11s %11s\n", "", "ours", "floor");
  bool within = true;
  for (const Figure& figure : figures) within = Report(figure) && within;
  return within ? 0 : 1;
}
