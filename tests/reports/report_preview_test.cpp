// The report window over a long report: its pages fall as they always have,
// the preview draws only the pages in view, and writing the report keeps the
// windows alive and can be cancelled without leaving a file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include "platform/core/diskio.h"
#include "platform/core/msgbox.h"
#include "platform/ui/reportpreview.h"
#include "reports/rptBigReport.h"
#include "reportstest.h"
#include "support/rowprint.h"
#include "support/typing.h"

namespace {

using Typing::key;

class ReportPreviewTest : public ReportsTest {
 protected:
  static constexpr int kRows = 300;

  // The report's table with rows numbered from 1, the sick leaves E20240000001 on.
  static RecordTable Rows(int count) {
    RecordTable t;
    for (const ReportItem& i : BigReportLayout().detail.items)
      if (i.type == ReportItem::Field) t.addField(i.name, 255);
    for (int n = 1; n <= count; ++n) {
      const int row = t.addRow();
      t.set(row, QStringLiteral("Num"), QString::number(n));
      t.set(row, QStringLiteral("KelvNum"), QStringLiteral("E%1").arg(20240000000LL + n));
    }
    return t;
  }

  // The report window on the screen, as the reports window opens it.
  static rptBigReport& shown(int rows) {
    rptBigReport::unload();
    rptBigReport& r = rptBigReport::instance();
    r.setDataSource(Rows(rows));
    r.setOrientation(QPageLayout::Landscape);
    r.Show();
    r.activateWindow();
    QApplication::setActiveWindow(&r);
    Typing::focusOn(r.preview());
    QApplication::processEvents();
    return r;
  }

  // The sick-leave numbers on a page of a PDF file, through poppler's pdftotext.
  static QStringList NumbersOnPage(const QString& pdf, int page) {
    QProcess p;
    const QString n = QString::number(page);
    p.start(QStringLiteral("pdftotext"), {"-f", n, "-l", n, "-layout", pdf, "-"});
    if (!p.waitForFinished(30000)) return {QStringLiteral("<pdftotext failed>")};
    QStringList numbers;
    for (const QString& word : QString::fromUtf8(p.readAllStandardOutput()).split(QRegularExpression("\\s+")))
      if (word.startsWith(QStringLiteral("E2024"))) numbers << word.right(3);
    return numbers;
  }
};

TEST_F(ReportPreviewTest, ALongReportFallsOnItsPagesAsBefore) {
  rptBigReport& r = shown(kRows);
  // Three blocks under the report's header, five on each page after it.
  ASSERT_EQ(r.pageCount(), 61);
  EXPECT_EQ(r.preview()->pages().page(0), (ReportPage{true, 0, 3, false}));
  EXPECT_EQ(r.preview()->pages().page(1), (ReportPage{false, 3, 5, false}));
  EXPECT_EQ(r.preview()->pages().page(60), (ReportPage{false, 298, 2, true}));
  const QString pdf = path(QStringLiteral("report.pdf"));
  ASSERT_TRUE(r.SavePdf(pdf));
  EXPECT_EQ(NumbersOnPage(pdf, 1), QStringList({"001", "002", "003"}));
  EXPECT_EQ(NumbersOnPage(pdf, 2), QStringList({"004", "005", "006", "007", "008"}));
  EXPECT_EQ(NumbersOnPage(pdf, 61), QStringList({"299", "300"}));
  EXPECT_EQ(NumbersOnPage(pdf, 62), QStringList());  // no page past the last
}

TEST_F(ReportPreviewTest, OnlyThePagesInViewAreDrawn) {
  BandedReportSeam::resetPagesPainted();
  rptBigReport& r = shown(kRows);
  ReportPreview* preview = r.preview();
  // The first page fills the view's width: it and the top of the second are drawn.
  EXPECT_GE(BandedReportSeam::pagesPainted(), 1);
  EXPECT_LE(BandedReportSeam::pagesPainted(), 2);
  EXPECT_EQ(preview->currentPage(), 1);

  struct Step {
    Qt::Key key;
    const char* text;
    int page;
  };
  for (const Step& s : {Step{Qt::Key_End, "", 61}, Step{Qt::Key_PageUp, "", 60}, Step{Qt::Key_Home, "", 1},
                        Step{Qt::Key_PageDown, "", 2}}) {
    const int before = BandedReportSeam::pagesPainted();
    key(s.key, QString::fromLatin1(s.text));
    QApplication::processEvents();
    EXPECT_EQ(preview->currentPage(), s.page) << s.key;
    EXPECT_LE(BandedReportSeam::pagesPainted() - before, 2) << "a move draws only the pages it brings into view";
  }
  const double fit = preview->zoomFactor();
  key(Qt::Key_Plus, QStringLiteral("+"));
  EXPECT_GT(preview->zoomFactor(), fit);
  EXPECT_EQ(preview->currentPage(), 2) << "zooming keeps the page in view";
  key(Qt::Key_Minus, QStringLiteral("-"));
  EXPECT_NEAR(preview->zoomFactor(), fit, 1e-9);
  EXPECT_LT(BandedReportSeam::pagesPainted(), 20);
  // Escape, pressed in the preview, closes the window.
  ASSERT_EQ(Typing::focused(), preview);
  QTest::sendKeyEvent(QTest::Click, preview, Qt::Key_Escape, QString(), Qt::NoModifier);
  QApplication::processEvents();
  EXPECT_FALSE(rptBigReport::isLoaded());
}

TEST_F(ReportPreviewTest, WritingThePdfKeepsTheWindowsAlive) {
  rptBigReport& r = shown(kRows);
  int fired = 0;
  bool busyPointer = true;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++fired;
    const QCursor* c = QApplication::overrideCursor();
    busyPointer = busyPointer && c && c->shape() == Qt::WaitCursor;
  });
  timer.start(0);
  ASSERT_TRUE(r.SavePdf(path(QStringLiteral("report.pdf"))));
  timer.stop();
  EXPECT_GE(fired, 30) << "the timer fires between the pages";
  EXPECT_TRUE(busyPointer);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// "Печат" with no printer: the whole report goes into a PDF file in the print folder.
TEST_F(ReportPreviewTest, PrintingWithoutAPrinterWritesAPdf) {
  shown(kRows).cmdPrint_Click();
  const QString file = QStringLiteral("printed/Spravka_16-03-2026 10_00_00.pdf");
  EXPECT_EQ(MsgBoxSeam::texts(),
            QStringList{QStringLiteral("Няма инсталиран принтер. Справката е записана във файл:\n") +
                        QDir::toNativeSeparators(path(file))});
  EXPECT_EQ(NumbersOnPage(path(file), 61), QStringList({"299", "300"}));
}

TEST_F(ReportPreviewTest, ACancelledPdfLeavesNoFile) {
  rptBigReport& r = shown(kRows);
  // "Отказ" in the progress window while the pages are written.
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&r] {
    if (auto* progress = r.findChild<QProgressDialog*>()) progress->cancel();
  });
  timer.start(0);
  QString error = QStringLiteral("-");
  EXPECT_FALSE(r.SavePdf(path(QStringLiteral("report.pdf")), &error));
  timer.stop();
  EXPECT_EQ(error, QString()) << "a cancel is no error";
  EXPECT_EQ(QDir(appPath()).entryList(QDir::Files | QDir::Hidden), QStringList());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

struct ReportOnFullDisk {
  const char* name;
  bool print;    // "Печат" without a printer; else "Запис в PDF"
  int bytes;  // what the disk takes before it is full; -1: half the whole file
};

void PrintTo(const ReportOnFullDisk& c, std::ostream* os) {
  PrintRow(os, "name", c.name, "print", c.print, "bytes", c.bytes);
}

class ReportFullDiskTest : public ReportPreviewTest, public ::testing::WithParamInterface<ReportOnFullDisk> {
 protected:
  void TearDown() override {
    DiskSeam::reset();
    ReportPreviewTest::TearDown();
  }
  // Writes the report as the case does; the error of "Запис в PDF" or the messages of "Печат".
  static QStringList write(rptBigReport& r, const QString& file, bool print) {
    if (print) {
      r.cmdPrint_Click();
      return MsgBoxSeam::texts();
    }
    QString error;
    return r.SavePdf(file, &error) ? QStringList() : QStringList{error};
  }
};

// A report written on a disk that fills up is told with the file and the
// reason, never as saved, and leaves no file behind.
TEST_P(ReportFullDiskTest, AFullDiskIsToldAndLeavesNoFile) {
  const ReportOnFullDisk& c = GetParam();
  rptBigReport& r = shown(20);
  const QString folder = c.print ? QStringLiteral("printed") : QString();
  const QString file = path(c.print ? QStringLiteral("printed/Spravka_16-03-2026 10_00_00.pdf")
                                    : QStringLiteral("report.pdf"));
  write(r, file, c.print);
  ASSERT_EQ(filesIn(folder), QStringList{QFileInfo(file).fileName()});
  const qint64 whole = QFileInfo(file).size();
  ASSERT_TRUE(WholePdf(readFile(file.mid(appPath().size() + 1))));
  ASSERT_TRUE(QFile::remove(file));
  MsgBoxSeam::clearShown();

  DiskSeam::failWritesAfter(c.bytes < 0 ? whole / 2 : c.bytes);
  const QStringList told = write(r, file, c.print);
  DiskSeam::reset();
  const QString failed = QStringLiteral("Файлът „%1“ не може да бъде записан: на диска няма свободно място")
                             .arg(QDir::toNativeSeparators(file));
  EXPECT_EQ(told, QStringList{c.print ? QStringLiteral("Грешка: ") + failed : failed});
  EXPECT_EQ(filesIn(folder), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportFullDiskTest,
    ::testing::Values(ReportOnFullDisk{"printAtOnce", true, 0}, ReportOnFullDisk{"printAfterAFewKB", true, 4096},
                      ReportOnFullDisk{"printHalfWay", true, -1}, ReportOnFullDisk{"pdfAtOnce", false, 0},
                      ReportOnFullDisk{"pdfAfterAFewKB", false, 4096}, ReportOnFullDisk{"pdfHalfWay", false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// "Печат" without a printer where a file stands in the place of the print
// folder: told, and nothing is written.
TEST_F(ReportPreviewTest, PrintingWhereThePrintFolderCannotBeIsTold) {
  writeFile(QStringLiteral("printed"), "x");
  shown(20).cmdPrint_Click();
  EXPECT_EQ(MsgBoxSeam::texts(),
            QStringList{QStringLiteral("Грешка: Не може да бъде създадена папката ") + path(QStringLiteral("printed"))});
  EXPECT_EQ(readFile(QStringLiteral("printed")), QByteArray("x"));
}

}  // namespace
