/*
 * Shows a plain message box, titled "Site Manager", saying a site change did not reach the sites
 * file.
 */
#include "ui/sites/SiteSaveFailure.h"

#include "toolkit/MessageBox.h"

void SaySiteNotSaved(QWidget* parent)
{
    MessageBox::plain(parent,
                      QStringLiteral("The site was not saved: another program removed it, or the sites "
                                     "file could not be written."),
                      QStringLiteral("Site Manager"));
}
