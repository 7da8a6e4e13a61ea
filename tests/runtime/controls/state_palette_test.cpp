// The desktop's colours with the states of a control told apart: text without the focus keeps
// its colours, disabled text differs from enabled text in every state of the window, and a
// disabled field lies on the window's face; under the desktop's Adwaita styles, light and dark,
// whose own colours grey text without the focus as they grey disabled text, and under Fusion.

#include "runtime/controls/StatePalette.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include <memory>

namespace {

class StatePalette : public ::testing::TestWithParam<const char*> {};

TEST_P(StatePalette, ListsWithoutTheFocusLookEnabledAndDisabledFieldsLookDisabled) {
    const std::unique_ptr<QStyle> style(QStyleFactory::create(QString::fromLatin1(GetParam())));
    if (style == nullptr) GTEST_SKIP() << "the Qt style " << GetParam() << " is not installed";
    const QPalette desktop = style->standardPalette();
    const QPalette palette = controls::withDistinctStates(desktop);
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::Base}) {
        SCOPED_TRACE(role);
        EXPECT_EQ(palette.color(QPalette::Inactive, role), palette.color(QPalette::Active, role));
        EXPECT_EQ(palette.color(QPalette::Active, role), desktop.color(QPalette::Active, role)) << "the desktop's colours stay";
    }
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText}) {
        EXPECT_NE(palette.color(QPalette::Disabled, role), palette.color(QPalette::Inactive, role));
        EXPECT_EQ(palette.color(QPalette::Disabled, role), desktop.color(QPalette::Disabled, role));
    }
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Base), desktop.color(QPalette::Disabled, QPalette::Window));

    // Drawn: the row of a list without the focus in the colour of enabled text.
    const QPalette previous = QApplication::palette();
    QApplication::setPalette(palette);
    QListWidget list;
    list.setStyle(style.get());
    list.addItem(QStringLiteral("MMMMMMMM"));
    list.resize(200, 60);
    list.show();
    ASSERT_FALSE(list.hasFocus());
    const QImage image = list.viewport()->grab().toImage();
    const QColor enabled = palette.color(QPalette::Active, QPalette::Text);
    bool found = false;
    for (int y = 0; y < image.height() && !found; ++y)
        for (int x = 0; x < image.width() && !found; ++x) found = image.pixelColor(x, y) == enabled;
    EXPECT_TRUE(found) << "the row is drawn in the disabled colour";
    QApplication::setPalette(previous);
}

TEST_P(StatePalette, AFieldGivenAFaceOfItsOwnStillLooksDisabledInAGreyedGroup) {
    const std::unique_ptr<QStyle> style(QStyleFactory::create(QString::fromLatin1(GetParam())));
    if (style == nullptr) GTEST_SKIP() << "the Qt style " << GetParam() << " is not installed";
    const QPalette previous = QApplication::palette();
    QApplication::setPalette(controls::withDistinctStates(style->standardPalette()));
    QGroupBox group;
    auto* field = new QLineEdit(QStringLiteral("00"), &group);
    const QColor face(0x12, 0x34, 0x56);
    controls::setEnabledFace(*field, face);
    EXPECT_EQ(field->palette().color(QPalette::Active, QPalette::Base), face);
    EXPECT_EQ(field->palette().color(QPalette::Inactive, QPalette::Base), face);
    group.setEnabled(false);
    EXPECT_EQ(field->palette().color(QPalette::Disabled, QPalette::Base), QApplication::palette().color(QPalette::Disabled, QPalette::Window))
        << "greyed with its group, it lies on the window's face";
    QApplication::setPalette(previous);
}

INSTANTIATE_TEST_SUITE_P(Styles, StatePalette, ::testing::Values("Fusion", "Adwaita", "Adwaita-Dark"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
