#pragma once

#include "store/SiteEntry.h"
#include "toolkit/ByteText.h"

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class DaemonCombo;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QSpinBox;

// The fields of one site as the site manager, quick connect and the new-site window show them. A field
// shows its stored bytes with the one decoding rule and gives back exactly those bytes while it is not
// edited, so a name or password in another 8-bit encoding survives a look at it.
class SiteFieldsWidget : public QWidget
{
    Q_OBJECT
public:
    // Which fields a window has and how it words them.
    struct Form
    {
        bool name = true;
        bool remotePath = false;
        bool checks = false;      // "Anti-Idle" and "Passive Mode"
        bool checksFirst = false; // the check boxes above the address, as quick connect has them
        bool sortedDaemons = true;
        QString userLabel = QStringLiteral("User");
        QString daemonLabel = QStringLiteral("Daemon Type");
    };

    explicit SiteFieldsWidget(const Form& form, QWidget* parent = nullptr);

    // Fills the fields from site (an empty entry clears them).
    void show(const SiteEntry& site);
    using QWidget::show;
    // The entry last shown with the fields' values: unedited text fields keep their bytes; fields the
    // form does not have keep the shown entry's values. A site's keyring entry stays with it while the
    // password field is left empty, and goes when a password is typed.
    SiteEntry read() const;

    // For a window that puts rows of its own in front of the fields.
    QFormLayout* FormLayout() const { return m_form; }

private:
    struct TextField
    {
        QLineEdit* edit;
        std::string SiteEntry::*member;
        ByteText::Shown shown;
    };

    QLineEdit* AddEdit(const char* objectName, const QString& label, std::string SiteEntry::*member);
    void AddChecks();
    void AddPipelining();

    QFormLayout* m_form;
    std::vector<TextField> m_fields;
    DaemonCombo* m_daemonCombo;
    QComboBox* m_securityCombo; // "None" or "Explicit TLS"
    QCheckBox* m_antiIdleCheckBox = nullptr;
    QCheckBox* m_passiveCheckBox = nullptr;
    QCheckBox* m_pipelinedCheckBox;    // "Pipelined queries"
    QSpinBox* m_pipelineWindowSpinBox; // how many at a time

    SiteEntry m_shown;
};
