#pragma once

#include <QDialog>

class QLineEdit;

// The site-name prompt ("Site Name"): one edit, OK and Cancel.
class SiteNameDialog : public QDialog
{
    Q_OBJECT
public:
    // The edit starts with name, all of it selected.
    explicit SiteNameDialog(const QString& name, QWidget* parent = nullptr);
    QString Name() const;

    void accept() override;

private:
    QLineEdit* m_nameEdit;
};
