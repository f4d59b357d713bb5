#pragma once

#include "tls/CertificateTrust.h"

class QWidget;

// The question about a server certificate that nothing vouches for: subject, issuer, validity and
// SHA-256 fingerprint, with "Trust always", "Trust once" and "Cancel". A changed certificate is a
// warning that names the fingerprint trusted before and the new one. Goes through MessageBox, so
// GUI tests answer it (Save: always, Apply: once, Cancel).
class TrustWindow
{
public:
    static sitekeep::tls::TrustAnswer Ask(QWidget* parent, const sitekeep::tls::TrustQuestion& question);
};
