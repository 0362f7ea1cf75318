#pragma once

#include "ScriptedPrompter.h"

#include <functional>
#include <utility>

// A prompter that, at a question of the given caption, makes something happen meanwhile, once, as
// while a real question waits for the operator: a crash, a start signal that ends, a phone's press.
class AtQuestion : public ScriptedPrompter
{
public:
    QString caption;
    std::function<void()> meanwhile;

    QChar msgDialog(const QString &asked, const QString &kind, const QString &message, const QString &buttons) override
    {
        if (asked == caption && meanwhile)
            std::exchange(meanwhile, nullptr)();
        return ScriptedPrompter::msgDialog(asked, kind, message, buttons);
    }
};
