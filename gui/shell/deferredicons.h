#pragma once

#include <QProxyStyle>

namespace station {

// The application's style, with the menu bar's extension-button icon read only when it is first
// drawn. Qt's menu bar asks for it as it is made, and reading it loads every image-format
// plugin and Qt Svg before the window maps, though the button shows only in a menu bar too
// narrow for its menus. The picture is the style's own.
class DeferredIconStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit DeferredIconStyle(QStyle *base);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

// Puts the application's own style under a DeferredIconStyle.
void deferStyleIcons();

} // namespace station
