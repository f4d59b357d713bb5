"""Sitekeep's FTP daemon simulator (glFTPD, RaidenFTPD, ioFTPD, G6) on pyftpdlib."""
