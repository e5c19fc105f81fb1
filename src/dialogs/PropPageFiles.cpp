/*
 * Picks files for the property pages, using the sheet's chooser when one is set and QFileDialog
 * otherwise. Also turns a drop's URLs into native local paths, skipping any URL that is not a
 * local file.
 */
#include "PropPageFiles.h"

#include "PropSheetServices.h"

#include <QDir>
#include <QFileDialog>
#include <QMimeData>
#include <QUrl>

QStringList ChooseFiles(const PropSheetServices& services, QWidget* parent, const QString& caption,
                        const QString& startPath, const QString& filter, bool several) {
    if (services.chooseFiles) return services.chooseFiles(parent, caption, startPath, filter, several);
    if (several) return QFileDialog::getOpenFileNames(parent, caption, startPath, filter);
    const QString path = QFileDialog::getOpenFileName(parent, caption, startPath, filter);
    // getOpenFileName returns an empty string on cancel; this becomes an empty list rather than a
    // list holding one empty path.
    return path.isEmpty() ? QStringList() : QStringList{path};
}

QStringList DroppedFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files << QDir::toNativeSeparators(url.toLocalFile());
    return files;
}
