#pragma once
// A label drawn as a link (in the palette's link colour, pointing hand) that reports a left click released over it.
// Its text is plain text, never markup.

#include <QLabel>

namespace controls {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace controls
