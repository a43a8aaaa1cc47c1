#include <QApplication>

#include "mainwindow/main_form.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("Kelvora"));

  kelvora::MainForm form;
  // The program lives exactly as long as the main window.
  QObject::connect(&form, &kelvora::MainForm::WindowClosed, &application, &QApplication::quit,
                   Qt::QueuedConnection);
  // The Toolbox slider will give the first cell size; until then the default.
  form.SetFirstCellSize(kelvora::kDefaultCellSize);
  form.Load();
  form.showMaximized();
  return application.exec();
}
