#pragma once
// The parts of a LAN data server's serving of its clients' requests that
// need the kernels: contracts and readers resolved from their keys, tick
// handles from their descriptions, and push registrations.

// Attaches them to the data server's request services (false: detaches).
void vAttachLanRequests(bool bAttach);
