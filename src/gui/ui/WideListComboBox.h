#pragma once

#include <QComboBox>

// A drop-down whose open list is as wide as its longest item, so that no item is cut off
// ("O'brien-Smythe|Niamh" in a narrow scratch pad cell), within the screen it opens on.
class WideListComboBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void showPopup() override;
};
