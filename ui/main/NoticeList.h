#pragma once
// The list of the notice window: every notice listed, the newest on top, each with its icon, its
// title in bold and its text, wrapped to the list's width, and a line between one and the next.
// Notices name files and databases: their words are drawn as they are, never as markup.
// The list keeps no widget per notice: it draws the notices in view, so a list of thousands
// costs what a short one does where it is drawn, and a notice added costs one measure.
// A notice that offers to let its reminders go shows the command as a button below its text: Tab
// reaches it, Space or Enter presses it, and it shows the focus as every button does. Those few
// notices alone have a widget of their own.

#include "ui/main/NoticeRows.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>

class QPainter;
class QPushButton;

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
    /// Where the let-go command of the notice in `row` stands, in the viewport; empty where
    /// the notice offers none.
    QRect letGoLink(qsizetype row) const;
    /// The let-go command of the notice in `row`; nullptr where it offers none.
    QPushButton* letGoButton(qsizetype row) const;
    /// The let-go commands, in the order of their notices (the newest first).
    QList<QPushButton*> letGoButtons() const;
    /// After a change of language: the commands' captions again.
    void relabel();

signals:
    /// The user pressed the let-go command of the notice of `key`.
    void letGoAsked(const storage::NoticeKey& key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int measure(const Notice& notice) const;
    /// Draws `notice` with its top at `top` in the viewport.
    void draw(QPainter& painter, const Notice& notice, int top) const;
    /// The height of the notice's title and text in the column beside its icon; drawn there,
    /// from `top`, when `painter` is given.
    int words(const Notice& notice, QPainter* painter, int top) const;
    /// The let-go command of `notice`, whose top is at `top`; empty where it offers none.
    QRect linkOf(const Notice& notice, int top) const;
    /// The size of a let-go command, its caption whole.
    QSize offerSize() const;
    void addOffer(const storage::NoticeKey& key);
    /// The let-go commands where their notices stand now.
    void placeOffers();
    /// Scrolled so that `offer`, which took the focus, is seen.
    void showOffer(const QPushButton& offer);
    int textLeft() const;
    int textWidth() const;
    int gap() const;
    void listChanged();

    int width_;
    NoticeRows rows_;
    QHash<storage::NoticeKey, QPushButton*> offers_;
    mutable QSize offerSize_;
};

}  // namespace mainwindow
