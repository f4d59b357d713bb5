/*
 * Keeps each binding as a fill function and a store function and runs them in the order they were
 * added. NumberOf turns a number edit's text into a 32-bit value through the settings decimal
 * parser.
 */
#include "ui/settings/SettingsBinder.h"

#include "store/SettingsCodec.h"

void SettingsBinder::Add(std::function<void(const AppSettings&)> fill, std::function<void(AppSettings&)> store)
{
    m_bindings.push_back({std::move(fill), std::move(store)});
}

void SettingsBinder::Fill(const AppSettings& settings) const
{
    for (const Binding& binding : m_bindings)
        binding.fill(settings);
}

void SettingsBinder::Store(AppSettings& settings) const
{
    for (const Binding& binding : m_bindings)
        binding.store(settings);
}

int32_t SettingsBinder::NumberOf(const QString& text)
{
    return sitekeep::settings::ParseDecimal32(text.toStdString());
}
