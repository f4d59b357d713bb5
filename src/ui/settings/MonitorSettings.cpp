/*
 * Builds the Monitor page from two groups. The check boxes, the title and the four sound paths go
 * through the binder. Opacity and update time are kept in m_opacity and m_updateTime and shown in
 * read-only edits, so the slider and the plus and minus buttons are the only way to change them.
 * Fill loads both kinds of value, and Store writes the binder's fields and those two numbers back.
 */
#include "ui/settings/MonitorSettings.h"

#include "store/SettingsForm.h"
#include "toolkit/FileDialog.h"
#include "toolkit/NamedWidgets.h"
#include "toolkit/SoundPlayer.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

MonitorSettings::MonitorSettings(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("monitorSettings"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildGeneral());
    layout->addWidget(BuildSounds());
    layout->addStretch();
}

QGroupBox* MonitorSettings::BuildGeneral()
{
    auto* group = new QGroupBox(QStringLiteral("General"), this);
    group->setObjectName(QStringLiteral("monitorGeneralGroup"));
    auto* form = new QFormLayout(group);

    m_opacitySlider = new QSlider(Qt::Horizontal, group);
    m_opacitySlider->setObjectName(QStringLiteral("opacitySlider"));
    // The slider can only show values from 1 to 100.
    m_opacitySlider->setRange(1, 100);
    m_opacityEdit = NamedWidgets::Edit("opacityEdit", group);
    m_opacityEdit->setReadOnly(true);
    m_opacityEdit->setMaximumWidth(60);
    m_opacityEdit->setAccessibleName(QStringLiteral("Initial opacity value"));
    // Each slider move replaces the kept value and refreshes its read-only edit.
    connect(m_opacitySlider, &QSlider::valueChanged, this, [this](int value) {
        m_opacity = value;
        ShowOpacity();
    });
    auto* opacityRow = new QHBoxLayout;
    opacityRow->addWidget(m_opacitySlider, 1);
    opacityRow->addWidget(m_opacityEdit);
    form->addRow(QStringLiteral("Initial opacity"), opacityRow);
    qobject_cast<QLabel*>(form->labelForField(opacityRow))->setBuddy(m_opacitySlider);

    auto* onTop = new QCheckBox(QStringLiteral("Allways on top"), group);
    onTop->setObjectName(QStringLiteral("alwaysOnTopCheckBox"));
    auto* showOwn = new QCheckBox(QStringLiteral("Show own user"), group);
    showOwn->setObjectName(QStringLiteral("showOwnCheckBox"));
    form->addRow(onTop);
    form->addRow(showOwn);
    m_binder.Check(onTop, &AppSettings::ontop);
    m_binder.Check(showOwn, &AppSettings::showown);

    m_updateTimeEdit = NamedWidgets::Edit("updateTimeEdit", group);
    m_updateTimeEdit->setReadOnly(true);
    m_updateTimeEdit->setMaximumWidth(60);
    QPushButton* plus = NamedWidgets::Button(QStringLiteral("+"), "updateTimeUpButton", group);
    plus->setAccessibleName(QStringLiteral("Update time up"));
    QPushButton* minus = NamedWidgets::Button(QStringLiteral("-"), "updateTimeDownButton", group);
    minus->setAccessibleName(QStringLiteral("Update time down"));
    // Neither button takes Enter when focused, and both stay narrow.
    for (QPushButton* button : {plus, minus}) {
        button->setAutoDefault(false);
        button->setMaximumWidth(32);
    }
    // Each step goes through UpdateTimeUp or UpdateTimeDown on the kept value, and the edit then
    // shows the result.
    connect(plus, &QPushButton::clicked, this, [this] {
        m_updateTime = sitekeep::settings::UpdateTimeUp(m_updateTime);
        ShowUpdateTime();
    });
    connect(minus, &QPushButton::clicked, this, [this] {
        m_updateTime = sitekeep::settings::UpdateTimeDown(m_updateTime);
        ShowUpdateTime();
    });
    auto* updateRow = new QHBoxLayout;
    updateRow->addWidget(m_updateTimeEdit);
    updateRow->addWidget(plus);
    updateRow->addWidget(minus);
    // Stretch 1 lets the hint take the spare width of the row.
    updateRow->addWidget(new QLabel(QStringLiteral(" (Under 3 seconds not recomended for slow sites)"), group), 1);
    form->addRow(QStringLiteral("Update time"), updateRow);
    qobject_cast<QLabel*>(form->labelForField(updateRow))->setBuddy(m_updateTimeEdit);

    QLineEdit* title = NamedWidgets::Edit("monitorTitleEdit", group);
    form->addRow(QStringLiteral("Titelbar when connected"), title);
    m_binder.Text(title, &AppSettings::omtoppic);
    return group;
}

QGroupBox* MonitorSettings::BuildSounds()
{
    auto* group = new QGroupBox(QStringLiteral("Sounds"), this);
    group->setObjectName(QStringLiteral("soundsGroup"));
    auto* grid = new QGridLayout(group);
    // Each entry gives a row's caption, its base object name and the settings member holding that
    // sound's path.
    const struct
    {
        const char* label;
        const char* name;
        std::string AppSettings::*member;
    } sounds[] = {{"User dissconnecting sound", "disconnectSound", &AppSettings::sounddiss},
                  {"User connecting sound", "connectSound", &AppSettings::soundcon},
                  {"New uploader sound", "newUploaderSound", &AppSettings::soundnewup},
                  {"New downloader sound", "newDownloaderSound", &AppSettings::soundnewdown}};
    int row = 0;
    for (const auto& sound : sounds) {
        const QString label = QLatin1String(sound.label);
        const QString name = QLatin1String(sound.name);
        auto* edit = new QLineEdit(group);
        // Object names are built from the base name: connectSound gives connectSoundEdit,
        // connectSoundBrowseButton and connectSoundPlayButton.
        edit->setObjectName(name + QStringLiteral("Edit"));
        auto* caption = new QLabel(label, group);
        // As buddy, the caption's shortcut and screen readers reach the edit.
        caption->setBuddy(edit);
        QPushButton* browse = NamedWidgets::Button(QStringLiteral("Browse..."), "", group);
        browse->setObjectName(name + QStringLiteral("BrowseButton"));
        browse->setAccessibleName(QStringLiteral("Browse for the ") + label.toLower());
        QPushButton* play = NamedWidgets::Button(QStringLiteral("Play"), "", group);
        play->setObjectName(name + QStringLiteral("PlayButton"));
        play->setAccessibleName(QStringLiteral("Play the ") + label.toLower());
        for (QPushButton* button : {browse, play})
            button->setAutoDefault(false);
        // The lambda captures the edit pointer and the label by value, so each row's button works
        // on its own edit and titles the dialog with its own caption. An empty path leaves the
        // edit as it was.
        connect(browse, &QPushButton::clicked, this, [this, edit, label] {
            const QString path =
                FileDialog::open(this, label, edit->text(), QStringLiteral("Wav files (*.wav);;All files (*)"));
            if (!path.isEmpty())
                edit->setText(path);
        });
        // Plays whatever path is in the edit at the time of the click, whether or not it has been
        // stored.
        connect(play, &QPushButton::clicked, this, [this, edit] { SoundPlayer::play(this, edit->text()); });
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(browse, row, 2);
        grid->addWidget(play, row, 3);
        m_binder.Text(edit, sound.member);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    return group;
}

void MonitorSettings::ShowOpacity()
{
    m_opacityEdit->setText(QString::number(m_opacity));
}

void MonitorSettings::ShowUpdateTime()
{
    m_updateTimeEdit->setText(QString::number(m_updateTime));
}

void MonitorSettings::Fill(const AppSettings& settings)
{
    m_binder.Fill(settings);
    {
        // The blocker keeps the slider's valueChanged from firing while the slider is set, so the
        // lambda does not replace m_opacity with the clamped value. A stored 150 puts the slider
        // at 100, while 150 is still kept, shown and stored back.
        const QSignalBlocker quiet(m_opacitySlider);
        m_opacitySlider->setValue(std::clamp(settings.opacity, 1, 100));
    }
    m_opacity = settings.opacity;
    m_updateTime = settings.updatetime;
    ShowOpacity();
    ShowUpdateTime();
}

void MonitorSettings::Store(AppSettings& settings) const
{
    m_binder.Store(settings);
    // The kept values are written even when the slider or buttons were never touched.
    settings.opacity = m_opacity;
    settings.updatetime = m_updateTime;
}
