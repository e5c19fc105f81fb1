#pragma once
// Files for the pages: the open dialog through the sheet's chooser (a seam
// that tests answer), and the local files of a drop.

#include <QStringList>

class QMimeData;
class QWidget;
struct PropSheetServices;

// The sheet's chooser, or the system's open dialog for existing files; empty when cancelled.
QStringList ChooseFiles(const PropSheetServices& services, QWidget* parent, const QString& caption,
                        const QString& startPath, const QString& filter, bool several);

// The local files of a drop, in drop order; empty when it holds none.
QStringList DroppedFiles(const QMimeData* data);
