# The Debian package, built by CPack from the install rules (scripts/package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sitekeep)
set(CPACK_PACKAGE_VENDOR Tarn)
set(CPACK_PACKAGE_CONTACT "Sitekeep developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "administration client for FTP daemons")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Sitekeep administers the FTP daemons glFTPD, RaidenFTPD and ioFTPD remotely, with a who-is-online
page for G6: the daemon's SITE commands and their replies become list views and forms, and a command
console is always at hand. sitekeep-cli scripts the same sites, and sitekeep-sim is a daemon simulator
on 127.0.0.1 for trying both out. sitekeep-monitor shows who is online on several sites at once.")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries come from what the programs link; Qt finds a display only through its platform
# plugins, which the Qt libraries merely recommend; QtKeychain reaches the Secret Service through
# libsecret, which it loads at run time; the simulator runs on Debian's pyftpdlib.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libsecret-1-0, python3, python3-pyftpdlib")
include(CPack)
