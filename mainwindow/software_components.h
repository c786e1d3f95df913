#pragma once
// The software this build of the program uses, with their licences, as the About box lists them.

#include <QString>
#include <vector>

struct TSoftwareComponent {
  QString Name;
  QString Licence;
  QString Use;
};

const std::vector<TSoftwareComponent>& SoftwareComponents();
// The heading "Software components used:" and one line per component.
QString SoftwareComponentsText();
