// The images of the windows: every image key shows a picture on a desktop without an icon
// theme, and a desktop theme that has the name wins over the program's own drawing.

#include "ui/main/ThemeIcons.h"

#include "runtime/controls/ImageList.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

/// The share of pixels of the icon at `size` that are not fully transparent.
double coverage(const QIcon& icon, int size) {
    const QImage image = icon.pixmap(size, size).toImage();
    if (image.isNull()) return 0;
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) ++painted;
    return double(painted) / (image.width() * image.height());
}

/// Points Qt's icon lookup at themes in `folder` and selects `theme` (which may not exist).
class IconThemeScope {
public:
    IconThemeScope(const QString& folder, const QString& theme)
        : paths_(QIcon::themeSearchPaths()), name_(QIcon::themeName()) {
        QIcon::setThemeSearchPaths({folder});
        QIcon::setThemeName(theme);
    }
    ~IconThemeScope() {
        QIcon::setThemeSearchPaths(paths_);
        QIcon::setThemeName(name_);
    }

private:
    QStringList paths_;
    QString name_;
};

void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(ThemeIcons, EveryImageShowsOnADesktopWithoutIconTheme) {
    testsupport::TempDir empty;
    // A desktop that names no theme, and one whose theme is not installed.
    for (const QString& theme : {QString(), QStringLiteral("no-such-theme")}) {
        SCOPED_TRACE(theme.toStdString());
        const IconThemeScope bare(empty.path(), theme);
        controls::ImageList small;
        controls::ImageList large;
        mainwindow::FillImageLists(small, large);
        for (const QString& key : mainwindow::ThemeIconKeys()) {
            SCOPED_TRACE(key.toStdString());
            ASSERT_FALSE(mainwindow::ThemeIconName(key).isEmpty());
            const QIcon icon = small.contains(key) ? small.icon(key) : large.icon(key);
            ASSERT_FALSE(icon.isNull());
            // A drawing, not an empty square: a fair part of it is painted at menu and toolbar sizes.
            EXPECT_GT(coverage(icon, 16), 0.15);
            EXPECT_GT(coverage(icon, 32), 0.15);
        }
        EXPECT_TRUE(large.contains(QStringLiteral("1004"))) << "the toolbar's Delete has its large image";
        EXPECT_TRUE(small.contains(QStringLiteral("Delete2"))) << "the popup's Delete button has its image";
    }
}

TEST(ThemeIcons, TheDesktopThemeWinsWhereItHasTheName) {
    testsupport::TempDir themes;
    const QString theme = themes.file(QStringLiteral("plain"));
    write(theme + QStringLiteral("/index.theme"),
          "[Icon Theme]\nName=plain\nDirectories=scalable\n\n[scalable]\nSize=16\nMinSize=8\nMaxSize=512\n"
          "Type=Scalable\n");
    // A theme's "edit-delete" that is one solid blue square.
    write(theme + QStringLiteral("/scalable/edit-delete.svg"),
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
          "<rect width=\"16\" height=\"16\" fill=\"#0000ff\"/></svg>");
    const IconThemeScope scope(themes.path(), QStringLiteral("plain"));
    const QImage themed = mainwindow::ThemeIcon(QStringLiteral("edit-delete")).pixmap(16, 16).toImage();
    ASSERT_FALSE(themed.isNull());
    EXPECT_EQ(themed.pixelColor(1, 1), QColor(Qt::blue)) << "the theme's own image, corner included";
    // A name the theme lacks is still drawn, by the program, and as the program's own image
    // rather than a theme lookup that ends in the fallback paths: such an icon renders a new
    // cached image whenever a list asks for its size, one per row.
    const QIcon own = mainwindow::ThemeIcon(QStringLiteral("changes-prevent"));
    EXPECT_GT(coverage(own, 16), 0.15);
    EXPECT_TRUE(own.name().isEmpty()) << own.name().toStdString();
}

}  // namespace
