#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

// Drives a modal window that the code under test opens with exec(): before the call that opens it,
// OnNextModal schedules action to run once a visible modal widget of the class appears (checked every
// 20 ms, given up after timeoutMs, when a modal dialog that stands instead is rejected so the test
// cannot hang). The returned flag tells afterwards whether the action ran.
namespace ModalDriver {

std::shared_ptr<bool> OnNextModal(const char* className, std::function<void(QWidget*)> action, int timeoutMs = 15000);

} // namespace ModalDriver
