#pragma once

#include "store/AppSettings.h"
#include "toolkit/ByteText.h"

#include <QCheckBox>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Ties the edits and check boxes of a settings page to the members of the settings record: Fill puts
// the record's values into the widgets, Store copies the widgets back. A text edit gives back the very
// bytes it showed while it is not edited; a number edit is read as a decimal number (a non-number is
// 0).
//
// Members are reached through an accessor that works on a const and a non-const record alike, such as
// [](auto& s) -> auto& { return s.antiidle.command; }, or through a member pointer.
class SettingsBinder
{
public:
    template <typename Access> void Text(QLineEdit* edit, Access access)
    {
        auto shown = std::make_shared<ByteText::Shown>();
        Add(
            [=](const AppSettings& s) {
                *shown = ByteText::Shown::Of(access(s));
                edit->setText(shown->text);
            },
            [=](AppSettings& s) { access(s) = shown->Read(edit->text()); });
    }
    void Text(QLineEdit* edit, std::string AppSettings::*member)
    {
        Text(
            edit, [member](auto& s) -> auto& { return s.*member; });
    }

    template <typename Access> void Number(QLineEdit* edit, Access access)
    {
        Add([=](const AppSettings& s) { edit->setText(QString::number(access(s))); },
            [=](AppSettings& s) { access(s) = NumberOf(edit->text()); });
    }
    void Number(QLineEdit* edit, int32_t AppSettings::*member)
    {
        Number(
            edit, [member](auto& s) -> auto& { return s.*member; });
    }

    // A flag kept as a byte ("1" or "0" in the file) or as a number that is 1 or 0.
    template <typename Access> void Check(QCheckBox* box, Access access)
    {
        Add([=](const AppSettings& s) { box->setChecked(access(s) != 0); },
            [=](AppSettings& s) { access(s) = box->isChecked() ? 1 : 0; });
    }
    void Check(QCheckBox* box, bool AppSettings::*member)
    {
        Check(
            box, [member](auto& s) -> auto& { return s.*member; });
    }
    void Check(QCheckBox* box, int32_t AppSettings::*member)
    {
        Check(
            box, [member](auto& s) -> auto& { return s.*member; });
    }

    void Fill(const AppSettings& settings) const;
    void Store(AppSettings& settings) const;

    static int32_t NumberOf(const QString& text);

private:
    void Add(std::function<void(const AppSettings&)> fill, std::function<void(AppSettings&)> store);

    struct Binding
    {
        std::function<void(const AppSettings&)> fill;
        std::function<void(AppSettings&)> store;
    };
    std::vector<Binding> m_bindings;
};
