// Checks that a screen holds nothing a browser cannot draw: no "NaN" shown,
// no NaN or Infinity in an attribute or style, no negative size.

const SIZE_ATTRIBUTES = ['width', 'height', 'r', 'rx', 'ry'];

export function undrawableParts(root: Element): string[] {
  const found: string[] = [];
  if (/NaN|Infinity/.test(root.textContent ?? '')) found.push(`text: ${root.textContent}`);
  for (const element of [root, ...root.querySelectorAll('*')]) {
    for (const { name, value } of element.attributes) {
      if (/NaN|Infinity|undefined/.test(value)) found.push(`${element.tagName} ${name}="${value}"`);
      if (SIZE_ATTRIBUTES.includes(name) && Number(value) < 0)
        found.push(`${element.tagName} ${name}="${value}"`);
    }
  }
  return found;
}
