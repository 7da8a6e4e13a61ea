#pragma once
// A label drawn as a link (blue, pointing hand) that reports a click. Its text is plain text.

#include <QLabel>

namespace errorwindow {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace errorwindow
