#pragma once
// The status bar of a main window with panes in the order added, each a plain-text label.
//
// Contract: a pane keeps its ID, text and look; a fixed width (setWidth above 0) or stretching
// (setStretch) decides its size; a pane that fits its text (setFitsText) is at least that wide
// and widens to any longer text, but never narrows, so that a ticking clock keeps its place;
// setVisible hides one pane, StatusBar::setVisible the bar.

#include <QString>
#include <Qt>
#include <memory>
#include <vector>

class QLabel;
class QStatusBar;

namespace controls {

class StatusBar;

class StatusBarPane {
public:
    int id() const { return id_; }
    QString text() const;
    void setText(const QString& text);
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment);
    int width() const { return width_; }
    void setWidth(int pixels);
    bool fitsText() const { return fitsText_; }
    void setFitsText(bool fits);
    bool stretches() const { return stretch_; }
    void setStretch(bool stretch);
    bool isBold() const;
    void setBold(bool bold);
    bool hasBorders() const;
    void setBorders(bool borders);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    QLabel* label() const { return label_; }

private:
    friend class StatusBar;
    StatusBarPane(StatusBar& bar, int id, QLabel* label) : bar_(bar), id_(id), label_(label) {}
    StatusBar& bar_;
    int id_;
    QLabel* label_;
    void widenToText();
    int width_ = 0;
    bool fitsText_ = false;
    bool stretch_ = false;
    bool visible_ = true;
};

class StatusBar {
public:
    explicit StatusBar(QStatusBar& bar);
    ~StatusBar();

    StatusBarPane& addPane(int id);
    int paneCount() const { return static_cast<int>(panes_.size()); }
    /// Raises run-time error 9 outside 0..paneCount()-1.
    StatusBarPane& pane(int index) const;
    StatusBarPane* findPane(int id) const;
    void setVisible(bool visible);
    bool isVisible() const;
    QStatusBar& widget() const { return bar_; }

private:
    friend class StatusBarPane;
    void relayout();
    QStatusBar& bar_;
    std::vector<std::unique_ptr<StatusBarPane>> panes_;
};

}  // namespace controls
