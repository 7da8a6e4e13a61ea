#pragma once
// A label that looks and acts like a link: blue text, a hand pointer, and a click event.

#include <QLabel>

namespace options {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace options
