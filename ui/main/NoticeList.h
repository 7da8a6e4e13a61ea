#pragma once
// The list of the notice window: every notice listed, the newest on top, each with its icon, its
// title in bold and its text, wrapped to the list's width, and a line between one and the next.
// Notices name files and databases: their words are drawn as they are, never as markup.
// The list keeps no widget per notice: it draws the notices in view, so a list of thousands
// costs what a short one does where it is drawn, and a notice added costs one measure.
// A notice that offers to let its reminders go shows the command as a link below its text.

#include "ui/main/NoticeRows.h"

#include <QAbstractScrollArea>

class QPainter;

namespace mainwindow {

class NoticeList final : public QAbstractScrollArea {
    Q_OBJECT
public:
    /// A list `width` pixels wide, scroll bar included.
    NoticeList(int width, QWidget* parent);

    const NoticeRows& rows() const { return rows_; }
    /// Lists `notice` on top and shows the top; false when it was listed already.
    bool add(const Notice& notice);
    /// Takes back the notice of `key`; false when none was listed.
    bool takeBack(const storage::NoticeKey& key);
    /// The height that shows the newest notice whole, and the older ones below it as far as
    /// `room` goes.
    int fittingHeight(int room) const;
    /// Where the let-go command of the notice in `row` is drawn, in the viewport; empty where
    /// the notice offers none.
    QRect letGoLink(qsizetype row) const;

signals:
    /// The user clicked the let-go command of the notice of `key`.
    void letGoAsked(const storage::NoticeKey& key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int measure(const Notice& notice) const;
    /// Draws `notice` with its top at `top` in the viewport.
    void draw(QPainter& painter, const Notice& notice, int top) const;
    /// The height of the notice's title and text in the column beside its icon; drawn there,
    /// from `top`, when `painter` is given.
    int words(const Notice& notice, QPainter* painter, int top) const;
    /// The let-go command of `notice`, whose top is at `top`; empty where it offers none.
    QRect linkOf(const Notice& notice, int top) const;
    QFont linkFont() const;
    /// The row whose let-go command is at `point` in the viewport; -1 where none is.
    qsizetype linkRowAt(QPoint point) const;
    int textLeft() const;
    int textWidth() const;
    int gap() const;
    void listChanged();

    int width_;
    NoticeRows rows_;
};

}  // namespace mainwindow
