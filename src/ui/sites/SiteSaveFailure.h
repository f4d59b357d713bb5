#pragma once

class QWidget;

// Says that a change to the stored sites did not reach the sites file (a failed write, a lock that
// could not be had, or a site removed by another program meanwhile).
void SaySiteNotSaved(QWidget* parent);
