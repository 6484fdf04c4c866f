#pragma once

// Installs the main window's vacation-pay accrual commands ("Arvuta
// perioodi puhkusetasu eraldised", "Puhkusetasu eraldised").
void InstallEraldisteKasud();
