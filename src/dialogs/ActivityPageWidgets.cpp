/*
 * Sizes a count box the way Qt sizes a spin box. The width of its wider bound's text goes to the
 * style, which adds the frame and the arrow buttons.
 */
#include "ActivityPageWidgets.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>

void FitToRange(Orrin::CountBox& box) {
    const QFontMetrics metrics = box.fontMetrics();
    // As a spin box measures itself: the widest number, a blank, and room for the cursor.
    const int text = std::max(metrics.horizontalAdvance(QString::number(box.Minimum())),
                              metrics.horizontalAdvance(QString::number(box.Maximum()))) +
                     metrics.horizontalAdvance(QLatin1Char(' ')) + 2;
    QStyleOptionSpinBox option;
    option.initFrom(&box);
    option.buttonSymbols = box.buttonSymbols();
    option.frame = box.hasFrame();
    option.subControls =
        QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    const QSize wanted = box.style()->sizeFromContents(QStyle::CT_SpinBox, &option,
                                                       QSize(text, box.sizeHint().height()), &box);
    // Only widens the box: a larger minimum width already set is kept.
    box.setMinimumWidth(std::max(box.minimumWidth(), wanted.width()));
}
