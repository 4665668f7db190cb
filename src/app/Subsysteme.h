#pragma once
// The one place where the shell installs what the subsystem cores call
// upward (the model's hooks) at start-up.

void InstalliereSubsysteme();
