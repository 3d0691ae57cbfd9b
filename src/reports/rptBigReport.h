#pragma once
// The report window: the banded report of the sick leaves bound to the
// report table, in a print preview from which it is printed or saved as PDF.
#include "platform/core/recordtable.h"
#include "platform/ui/bandedreport.h"
#include "platform/ui/form.h"

class ReportPreview;

class rptBigReport : public FormBase<rptBigReport> {
 public:
  rptBigReport();
  ~rptBigReport() override;

  // The table the report shows (copied) and the page orientation.
  void setDataSource(const RecordTable& table);
  void setOrientation(QPageLayout::Orientation o);

  // The title label of the report header (Section4).
  QString Label25Caption() const;
  void setLabel25Caption(const QString& caption);

  const BandedReport& report() const { return report_; }
  int pageCount() const;
  // Writes the report's pages into a PDF file, page by page with a progress
  // window; the file appears only when it is whole. False with the reason in
  // error, or with error empty when the user cancelled.
  bool SavePdf(const QString& path, QString* error = nullptr);
  ReportPreview* preview() const { return preview_; }

  void cmdPrint_Click();
  void cmdPdf_Click();
  void cmdExit_Click();

 private:
  void refresh();

  RecordTable table_;
  BandedReport report_;
  ReportPreview* preview_ = nullptr;
};

// The report's sections as laid out on paper, bound to the fields of the report table.
BandedReport BigReportLayout();
