// Runs in the page: the files it offers for download are kept from their
// links, as [name, bytes in base64] in window.offered, while
// window.keepOffered is true, instead of being downloaded: a browser asks
// before a page downloads files again and again, which a test cannot
// answer. Installed before the page's own script where the driver can.
export function keepOfferedFiles() {
  window.offered = [];
  const blobs = new Map();
  const createObjectURL = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    const url = createObjectURL(blob);
    blobs.set(url, blob);
    return url;
  };
  document.addEventListener("click", (event) => {
    const link = event.target;
    if (!(link instanceof HTMLAnchorElement) || !link.download || !window.keepOffered) return;
    event.preventDefault();
    blobs.get(link.href).arrayBuffer().then((buffer) => {
      const bytes = new Uint8Array(buffer);
      let text = "";
      for (let i = 0; i < bytes.length; i += 32768) text += String.fromCharCode(...bytes.subarray(i, i + 32768));
      window.offered.push([link.download, btoa(text)]);
    });
  }, true);
}
